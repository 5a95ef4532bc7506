/*
 * Fills the empty slots of a page one at a time and greedily: a picture given to one slot is out
 * of reach for the slots after it. plan orders the slots, picks a picture for each through score
 * or inTimeslice, marks it in the caller's used list and takes its crop from cropFor. Faces and
 * centres of interest are handled as fractions of the shown picture, the frame in which the crop
 * is cut as well. Nothing is remembered between calls, so equal input gives equal placements.
 */
#include "platform/tqv/LayoutPlanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>

namespace tqv {

namespace {

// Where the faces sit in a crop that cuts height: this far down from the crop's top.
constexpr double kFaceLine = 0.4;

// Gives 0 for a slot without a positive width and height, which callers test with as > 0. The
// negated comparisons also catch NaN.
double slotAspect(const LayoutSlot& slot)
{
    if (!(slot.width > 0) || !(slot.height > 0))
        return 0;
    const double a = slot.width / slot.height;
    // A picture turned a quarter in its slot fills it with its other sides.
    const int turn = ((slot.angle % 360) + 360) % 360;
    // An angle of -90 has become 270 here, since adding 360 undoes the negative remainder. A 30 by
    // 20 slot turned that way wants a picture of aspect 20/30, not 30/20.
    return turn == 90 || turn == 270 ? 1 / a : a;
}

// A repeatable number in [0, 1) for a picture and a select id.
double variation(const std::string& path, int selectId)
{
    // The id enters before the path is hashed, so each id reshuffles the pictures differently.
    // Unsigned arithmetic wraps by definition, which keeps the result repeatable.
    uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(selectId) * 0x9E3779B97F4A7C15ull;
    for (unsigned char c : path)
        h = (h ^ c) * 1099511628211ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    // The 53 bits kept fit a double exactly, so the quotient cannot round up to 1.
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

// A group other than the two named here, an empty one included, still counts a little.
double groupWeight(const std::string& group)
{
    if (group == "group1")
        return 3.0;
    if (group == "group2")
        return 1.5;
    return 0.5;
}

// Needs at least one face, as it starts from the first; callers test for an empty list before.
cv::Rect2d facesUnion(const std::vector<cv::Rect2d>& faces)
{
    cv::Rect2d u = faces.front();
    for (const cv::Rect2d& f : faces)
        u |= f;
    return u;
}

// The reference points into the list passed in, which must outlive it. Of equally large faces the
// first wins.
const cv::Rect2d& largest(const std::vector<cv::Rect2d>& faces)
{
    return *std::max_element(faces.begin(), faces.end(), [](const cv::Rect2d& a, const cv::Rect2d& b) { return a.area() < b.area(); });
}

// A window of length `size` (fraction) along one axis that holds [lo, hi] if it can,
// with `anchor` (0..1 of the window) at `target`, inside [0, 1].
double place(double size, double lo, double hi, double target, double anchor)
{
    // With size 0.5, span 0.7 to 0.9, target 0.8 and anchor 0.5 the start is 0.55; the span
    // already fits, and the last clamp moves it to 0.5, which still holds the span.
    double start = target - anchor * size;
    // The start may be at most lo and at least hi - size. Both can hold only when the span fits
    // the window, so a longer span is left to the target alone.
    if (hi - lo <= size) {
        start = std::min(start, lo);
        start = std::max(start, hi - size);
    }
    // Size must not exceed 1, or the upper limit would fall below the lower one. cropFor passes
    // the smaller aspect divided by the larger.
    return std::clamp(start, 0.0, 1.0 - size);
}

// One edge stops at 9999, so it cannot cut the full 10000 by itself.
int tenThousandths(double v)
{
    return static_cast<int>(std::clamp<long>(std::lround(v * 10000), 0, 9999));
}

} // namespace

Crop LayoutPlanner::cropFor(const LayoutImage& image, const LayoutSlot& slot)
{
    Crop crop;
    const double as = slotAspect(slot), ai = image.shownAspect();
    // Shapes within about half a percent of each other are left uncropped, as is any pair with an
    // unknown shape.
    if (!(as > 0) || !(ai > 0) || std::fabs(std::log(ai / as)) < 0.005)
        return crop;
    const std::vector<cv::Rect2d> faces = image.shownFaces();
    const bool blob = image.blob.has_value();
    if (ai > as) {
        // Wider than the slot: cut left and right.
        const double w = as / ai;
        // A 3:2 picture in a square slot keeps w = 0.667 of its width; centred, start is 0.167, so
        // left and right both become 1667.
        double start;
        if (!faces.empty()) {
            const cv::Rect2d u = facesUnion(faces);
            // When the window cannot hold all the faces, the largest one alone steers it rather
            // than a middle point that might fall between faces.
            const cv::Rect2d& main = u.width <= w ? u : largest(faces);
            start = place(w, main.x, main.x + main.width, main.x + main.width / 2, 0.5);
        } else {
            const double x = blob ? image.blob->interestX : 0.5;
            start = place(w, x, x, x, 0.5);
        }
        crop.left = tenThousandths(start);
        crop.right = tenThousandths(1 - start - w);
    } else {
        // Taller than the slot: cut top and bottom.
        const double h = ai / as;
        double start;
        if (!faces.empty()) {
            const cv::Rect2d u = facesUnion(faces);
            const cv::Rect2d& main = u.height <= h ? u : largest(faces);
            // For a face from 0.2 to 0.4 and h = 0.5 the target is 0.3 and start is 0.3 - 0.4 *
            // 0.5 = 0.1, giving top 1000 and bottom 4000.
            start = place(h, main.y, main.y + main.height, main.y + main.height / 2, kFaceLine);
        } else {
            const double y = blob ? image.blob->interestY : 0.45;
            start = place(h, y, y, y, 0.5);
        }
        crop.top = tenThousandths(start);
        crop.bottom = tenThousandths(1 - start - h);
    }
    // Rounding must not take the whole picture away.
    while (crop.left + crop.right > 9999)
        --(crop.left > crop.right ? crop.left : crop.right);
    // Takes single units from the larger side, or from the bottom when both are equal: 5000 and
    // 5000 become 5000 and 4999.
    while (crop.top + crop.bottom > 9999)
        --(crop.top > crop.bottom ? crop.top : crop.bottom);
    return crop;
}

std::optional<bool> LayoutPlanner::inTimeslice(const LayoutImage& image, const LayoutSlot& slot, const LayoutOptions& options)
{
    bool known = false;
    for (const SlotTimeslice& ts : slot.timeslices) {
        // A slice whose base the layout information lacks cannot be placed in time and is passed
        // over.
        const auto scale = options.scales.find(ts.base);
        if (scale == options.scales.end())
            continue;
        // Set before the capture time is looked at, so an undated picture gives false rather than
        // nothing when the slot has a usable slice.
        known = true;
        if (!image.captured)
            continue;
        const int64_t from = addSlices(scale->second.base, scale->second.slice, ts.from);
        // Both ends are counted from the base and the end is excluded, so a slice ending at step 3
        // and one starting there share no instant and leave no gap.
        const int64_t to = addSlices(scale->second.base, scale->second.slice, ts.from + ts.length);
        if (*image.captured >= from && *image.captured < to)
            return true;
    }
    if (!known)
        return std::nullopt;
    return false;
}

double LayoutPlanner::score(const LayoutImage& image, const LayoutSlot& slot, const LayoutOptions& options, int selectId)
{
    double s = 0;
    // Shape: every step of cropping costs, and more when faces must be cut.
    const double as = slotAspect(slot), ai = image.shownAspect();
    const std::vector<cv::Rect2d> faces = image.shownFaces();
    if (as > 0 && ai > 0) {
        // The logarithm makes too wide and too tall cost the same: a factor of two either way
        // costs 1.5 * 0.693, about 1.04.
        s -= 1.5 * std::fabs(std::log(ai / as));
        if (!faces.empty() && slot.cropAllowed) {
            const cv::Rect2d u = facesUnion(faces);
            // The share of the longer side that cropFor would keep. A union of faces larger than
            // that must lose something.
            const double keep = ai > as ? as / ai : ai / as;
            if ((ai > as ? u.width : u.height) > keep)
                s -= 1.0;
        }
    } else if (!(ai > 0)) {
        // Only an unknown picture shape costs here; an unknown slot shape would affect every
        // candidate alike.
        s -= 1.0;
    }
    // Persons: those the layout information names, more for the main ones.
    std::set<uint32_t> persons;
    // The set counts a person once, however many faces carry the same id.
    for (const LayoutFace& f : image.faces)
        if (f.personId)
            persons.insert(*f.personId);
    double personScore = 0;
    for (uint32_t p : persons) {
        const auto it = options.persons.find(p);
        if (it != options.persons.end())
            personScore += groupWeight(it->second.group) * (1 + std::min(it->second.weight, 100.0) / 100);
    }
    // One group1 person of weight 100 already gives 3 * 2 = 6, so further persons cannot lift the
    // score beyond that.
    s += std::min(personScore, 6.0);
    if (!slot.wantedGroups.empty() || !slot.wantedPersons.empty()) {
        bool wanted = false;
        for (uint32_t p : persons) {
            if (std::find(slot.wantedPersons.begin(), slot.wantedPersons.end(), p) != slot.wantedPersons.end())
                wanted = true;
            const auto it = options.persons.find(p);
            if (it != options.persons.end()
                && std::find(slot.wantedGroups.begin(), slot.wantedGroups.end(), it->second.group) != slot.wantedGroups.end())
                wanted = true;
        }
        s += wanted ? 4.0 : -1.0;
    }
    if (!faces.empty())
        s += 0.3;
    // Time slice of the slot.
    if (const auto in = inTimeslice(image, slot, options))
        s += *in ? 6.0 : -6.0;
    // The user's rating and use, and how good the picture looks.
    s += 0.4 * std::clamp(image.rating, 0, 5);
    // The logarithm flattens heavy use, so the first few views and prints matter most; a print
    // counts as two views.
    s += 0.1 * std::log1p(image.browseCount + 2.0 * image.printCount);
    if (image.blob) {
        s += 0.5 * image.blob->sharpness;
        // The full half point is lost once the median is 0.5 or more away from 0.45.
        s -= std::min(1.0, 2 * std::fabs(image.blob->p50 - 0.45)) * 0.5;
    }
    // Adds less than 0.8, enough to swap close candidates but not to bridge the 12 points between
    // being inside and outside a time slice. Id 0 adds nothing.
    if (selectId > 0)
        s += 0.8 * variation(image.path, selectId);
    return s;
}

// The used list is indexed by picture and must be at least as long as images.
std::vector<Placement> LayoutPlanner::plan(const std::vector<LayoutSlot>& slots, const std::vector<LayoutImage>& images,
                                           const LayoutOptions& options, bool automatic, int selectId, std::vector<bool>& used)
{
    std::vector<Placement> out;
    std::vector<size_t> order;
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].filled)
            order.push_back(i);
    // The stable sort leaves slots of equal area in page order.
    if (automatic)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return slots[a].width * slots[a].height > slots[b].width * slots[b].height;
        });
    for (size_t si : order) {
        const LayoutSlot& slot = slots[si];
        std::optional<size_t> pick;
        if (automatic) {
            double best = -1e18;
            for (size_t i = 0; i < images.size(); ++i) {
                if (used[i])
                    continue;
                const double v = score(images[i], slot, options, selectId);
                // The strict comparison lets the earlier picture win a tie.
                if (v > best) {
                    best = v;
                    pick = i;
                }
            }
        } else {
            // In pool order; a slot with a time slice takes the first picture taken in it,
            // or else the first one left.
            for (size_t i = 0; i < images.size() && !pick; ++i)
                if (!used[i] && inTimeslice(images[i], slot, options).value_or(true))
                    pick = i;
            // Reached without a pick only when no unused picture suits the time slice; a slot
            // without a usable slice has already taken the first one left.
            for (size_t i = 0; i < images.size() && !pick; ++i)
                if (!used[i])
                    pick = i;
        }
        // No pick means the pool is used up, so the later slots would get nothing either and stay
        // empty.
        if (!pick)
            break;
        used[*pick] = true;
        Placement p;
        // The index refers to the slots as passed in, not to the sorted order.
        p.slot = si;
        p.image = *pick;
        if (slot.cropAllowed)
            p.crop = cropFor(images[*pick], slot);
        out.push_back(p);
    }
    return out;
}

} // namespace tqv

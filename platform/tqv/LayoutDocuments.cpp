/*
 * Reads pictures, persons, time scales and page slots out of XML into plain structures, and does
 * the calendar and face-box arithmetic that goes with them. Each text reader parses into a
 * document of its own, walks it with forEachNamed or direct child look-ups, and replaces missing
 * or unreadable numbers by fallbacks instead of failing. readSlots differs in that its slots keep
 * node handles into the caller's page, so the page must outlive them. Dates stay as separate
 * fields until civilSeconds turns them into one count, which lets addSlices step by calendar
 * months before anything is normalised.
 */
#include "platform/tqv/LayoutDocuments.h"

#include "platform/tqv/Orientation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tqv {

namespace {

// Counts years from March, so that a leap day is the last day of its year and month lengths follow
// one formula. 1970-01-01 becomes year 1969, era 4, year 369 of the era and day 306, and the sum
// 584388 + 135080 - 719468 is 0. The month must be 1 to 12; civilSeconds sees to that.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t floorDiv(int64_t a, int64_t b)
{
    // C++ division rounds towards zero, so one is taken off when the signs differ and a remainder
    // is left: -1 / 12 gives -1 here, not 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool sameText(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // True only when both texts ended together, so a mere prefix does not match.
    return *a == *b;
}

double number(const pugi::xml_node& n, const char* name, double fallback = 0)
{
    const pugi::xml_attribute a = n.attribute(name);
    if (!a)
        return fallback;
    char* end = nullptr;
    const double v = std::strtod(a.value(), &end);
    // Text after the number is ignored, so "12mm" reads as 12. No digits at all, infinity and NaN
    // give the fallback.
    return end != a.value() && std::isfinite(v) ? v : fallback;
}

int64_t whole(const pugi::xml_node& n, const char* name, int64_t fallback = 0)
{
    const double v = number(n, name, static_cast<double>(fallback));
    // Clamped first because casting a double outside the range of int64_t is undefined. Fractions
    // are cut off.
    return static_cast<int64_t>(std::clamp(v, -1e12, 1e12));
}

CivilTime readTime(const pugi::xml_node& dateTime)
{
    // A missing part reads as 0. In a slice that means no step in that unit; in a base, addSlices
    // turns a zero month or day into 1.
    CivilTime t;
    t.year = whole(dateTime, "year");
    t.month = whole(dateTime, "month");
    t.day = whole(dateTime, "day");
    t.hour = whole(dateTime, "hour");
    t.minute = whole(dateTime, "minute");
    t.second = whole(dateTime, "second");
    return t;
}

// Elements named `name` among the nodes after `root`, in document order.
template <typename F>
void forEachNamed(const pugi::xml_node& root, const char* name, F&& visit)
{
    // Walks with a loop instead of recursion, so deep nesting costs no stack. The root itself is
    // not visited, while matches nested in other matches are. The walk goes on from the visited
    // node, so visit must not remove it.
    for (pugi::xml_node n = root.first_child(); n;) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0)
            visit(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling; reaching the root means the
        // subtree is done.
        while (n && !n.next_sibling() && n != root)
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

bool load(pugi::xml_document& doc, const char* text, size_t length)
{
    // load_buffer parses a copy, so the caller's text is left unchanged. The XML declaration is
    // kept as a node, which is why the readers ask for document_element() and not for the first
    // child.
    return doc.load_buffer(text, length, pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
}

cv::Point2d corner(const pugi::xml_node& q, const char* x, const char* y)
{
    return {number(q, x), number(q, y)};
}

} // namespace

int64_t civilSeconds(CivilTime t)
{
    // Months are counted from 0 across years, so any month number works: month 14 of 2020 is 24253
    // months, which gives year 2021 and month 2. Month 0 is December of the year before.
    const int64_t months = t.year * 12 + (t.month - 1);
    const int64_t y = floorDiv(months, 12);
    const int64_t m = months - y * 12 + 1;
    // The day is added to the first of the month, so a day past the month's end runs into the
    // next: 31 February 2021 is 3 March.
    const int64_t days = daysFromCivil(y, m, 1) + (t.day - 1);
    return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

int64_t addSlices(const CivilTime& base, const CivilTime& slice, int64_t count)
{
    CivilTime t = base;
    if (t.month == 0)
        t.month = 1;
    if (t.day == 0)
        t.day = 1;
    // All steps are multiplied out from the base before normalising, so a short month does not
    // shift later slices. From 31 January 2020 in steps of one month, slice 1 is 2 March (31
    // February) and slice 2 is 31 March again.
    t.year += count * slice.year;
    t.month += count * slice.month;
    t.day += count * slice.day;
    t.hour += count * slice.hour;
    t.minute += count * slice.minute;
    t.second += count * slice.second;
    return civilSeconds(t);
}

double LayoutImage::shownAspect() const
{
    // The blob's size comes first because it can be turned to the shown orientation; "imageSize"
    // is used as written. 0 means the aspect is unknown.
    if (blob && blob->width > 0 && blob->height > 0)
        return static_cast<double>(blob->shownWidth()) / blob->shownHeight();
    if (width > 0 && height > 0)
        return width / height;
    return 0;
}

std::vector<cv::Rect2d> LayoutImage::shownFaces() const
{
    std::vector<cv::Rect2d> out;
    auto add = [&](double x0, double y0, double x1, double y1) {
        // Boxes are cut to the picture, and one wholly outside collapses to zero width or height
        // and is dropped: 1.1 to 1.3 becomes 1 to 1.
        x0 = std::clamp(x0, 0.0, 1.0), y0 = std::clamp(y0, 0.0, 1.0), x1 = std::clamp(x1, 0.0, 1.0), y1 = std::clamp(y1, 0.0, 1.0);
        if (x1 > x0 && y1 > y0)
            out.emplace_back(x0, y0, x1 - x0, y1 - y0);
    };
    // Listed faces take precedence over the blob's. Once there is one, the blob's faces are not
    // used, even if no listed face yields a box.
    if (!faces.empty()) {
        // The catalog's corners are in pixels of the sensed (stored) picture.
        const bool sensed = blob && blob->width > 0 && blob->height > 0;
        const Orientation o(sensed ? blob->orientation : 1);
        const cv::Size stored = sensed ? cv::Size(static_cast<int>(blob->width), static_cast<int>(blob->height))
                                       : cv::Size(static_cast<int>(width), static_cast<int>(height));
        const cv::Size shown = o.uprightSize(stored);
        if (shown.width <= 0 || shown.height <= 0)
            return out;
        for (const LayoutFace& f : faces) {
            // Turning the picture changes which corner is leftmost or topmost, so the box is taken
            // from the extremes of all four. A tilted quadrangle gets the upright box around it.
            double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
            for (const cv::Point2d& p : f.corners) {
                const cv::Point2d u = o.toUpright(p, stored);
                x0 = std::min(x0, u.x), y0 = std::min(y0, u.y), x1 = std::max(x1, u.x), y1 = std::max(y1, u.y);
            }
            add(x0 / shown.width, y0 / shown.height, x1 / shown.width, y1 / shown.height);
        }
        return out;
    }
    if (blob)
        for (const BlobFace& f : blob->faces)
            add(f.x0, f.y0, f.x1, f.y1);
    return out;
}

bool readImageInfo(const char* text, size_t length, std::vector<LayoutImage>& images)
{
    pugi::xml_document doc;
    if (!load(doc, text, length))
        return false;
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    // Pictures are appended to what the vector already holds, and a false return above leaves it
    // untouched. An entry without a path is skipped.
    forEachNamed(root, "imageInfo", [&](const pugi::xml_node& info) {
        LayoutImage image;
        image.path = info.attribute("filepath").value();
        if (image.path.empty())
            return;
        const pugi::xml_node size = info.child("imageSize");
        image.width = std::max(0.0, number(size, "width"));
        image.height = std::max(0.0, number(size, "height"));
        if (const pugi::xml_node dt = info.child("capturedDate").child("dateTime"))
            image.captured = civilSeconds(readTime(dt));
        const pugi::xml_node app = info.child("applicationData");
        image.rating = static_cast<int>(std::clamp<int64_t>(whole(app, "rating"), 0, 100));
        image.browseCount = static_cast<int>(std::clamp<int64_t>(whole(app, "browseTime"), 0, 1000000));
        image.printCount = static_cast<int>(std::clamp<int64_t>(whole(app, "printTimes"), 0, 1000000));
        // Text that is not valid Base64 leaves the blob unset, and the picture is still kept.
        if (const pugi::xml_node sensing = info.child("ibSensingParam"))
            if (auto bytes = decodeBase64(sensing.attribute("value").value()))
                image.blob = SensingBlob::decode(bytes->data(), bytes->size());
        for (const pugi::xml_node face : info.child("faceList").children("face")) {
            LayoutFace f;
            if (const pugi::xml_attribute id = face.attribute("id"); id && *id.value()) {
                char* end = nullptr;
                const unsigned long long v = std::strtoull(id.value(), &end, 10);
                // An id without digits or above 32 bits leaves personId unset but keeps the face.
                // Overflow is covered too, since strtoull then returns its largest value.
                if (end != id.value() && v <= 0xFFFFFFFFull)
                    f.personId = static_cast<uint32_t>(v);
            }
            f.manual = std::strcmp(face.attribute("manual").value(), "yes") == 0;
            const pugi::xml_node q = face.child("area").child("quadrangle");
            // A face without a quadrangle is dropped, whatever its id.
            if (!q)
                continue;
            f.corners = {corner(q, "ltx", "lty"), corner(q, "rtx", "rty"), corner(q, "lbx", "lby"), corner(q, "rbx", "rby")};
            image.faces.push_back(f);
        }
        images.push_back(std::move(image));
    });
    return true;
}

bool readLayoutOptions(const char* text, size_t length, LayoutOptions& options)
{
    pugi::xml_document doc;
    if (!load(doc, text, length))
        return false;
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    for (const pugi::xml_node group : root.child("personGroupList").children("personGroup"))
        for (const pugi::xml_node entry : group.children("personEntry")) {
            char* end = nullptr;
            const char* id = entry.attribute("id").value();
            const unsigned long long v = std::strtoull(id, &end, 10);
            if (end == id || v > 0xFFFFFFFFull)
                continue;
            // A later entry with the same id replaces the earlier one, the reverse of the rule for
            // time scales below. Negative weights become 0.
            options.persons[static_cast<uint32_t>(v)] = {group.attribute("id").value(), std::max(0.0, number(entry, "weight"))};
        }
    for (const pugi::xml_node scale : root.child("timescaleList").children("timescale")) {
        std::string name = scale.attribute("id").value();
        if (sameText(name.c_str(), "default"))
            name.clear();
        if (options.scales.count(name))
            continue; // the first time scale of a name counts
        const pugi::xml_node base = scale.child("basetime").child("dateTime");
        const pugi::xml_node slice = scale.child("slice").child("dateTime");
        // The name is not taken yet at this point, so an incomplete scale does not block a
        // complete one of the same name further on.
        if (!base || !slice)
            continue;
        options.scales[name] = {readTime(base), readTime(slice)};
    }
    return true;
}

std::vector<LayoutSlot> readSlots(pugi::xml_document& page)
{
    std::vector<LayoutSlot> slots;
    const pugi::xml_node root = page.document_element();
    if (!root)
        return slots;
    forEachNamed(root, "tqv:image", [&](const pugi::xml_node& image) {
        LayoutSlot slot;
        slot.image = image;
        slot.index = slots.size();
        slot.filled = *image.attribute("xlink:href").value() != '\0';
        slot.angle = static_cast<int>(whole(image, "angle"));
        // The nearest enclosing entry counts. Without one the slot keeps its defaults: size 0,
        // cropping allowed, no wishes.
        for (pugi::xml_node up = image.parent(); up; up = up.parent())
            if (up.type() == pugi::node_element && std::strcmp(up.name(), "tqv:entry") == 0) {
                slot.entry = up;
                break;
            }
        if (slot.entry) {
            if (const pugi::xml_node q = slot.entry.child("tqv:position").child("tqv:quadrangle")) {
                const cv::Point2d lt = corner(q, "ltx", "lty"), rt = corner(q, "rtx", "rty"), lb = corner(q, "lbx", "lby");
                // Side lengths are distances between corners, so a rotated frame keeps its true
                // size: from (0, 0) to (300, 400) is 500 wide.
                slot.width = cv::norm(rt - lt);
                slot.height = cv::norm(lb - lt);
            }
            const pugi::xml_node order = slot.entry.child("tqv:order");
            const pugi::xml_attribute border = order.child("tqv:trimPolicy").attribute("border");
            // Cropping is allowed when no border policy is given or it is exactly "borderless";
            // any other value forbids it.
            slot.cropAllowed = !border || std::strcmp(border.value(), "borderless") == 0;
            for (const pugi::xml_node ts : order.child("tqv:timesliceList").children("tqv:timeslice")) {
                SlotTimeslice s;
                s.base = ts.attribute("base").value();
                if (sameText(s.base.c_str(), "default"))
                    s.base.clear();
                s.from = whole(ts, "from", 0);
                // A slice covers at least one step, so a zero or negative "len" becomes 1, while
                // "from" may be negative.
                s.length = std::max<int64_t>(1, whole(ts, "len", 1));
                slot.timeslices.push_back(s);
            }
            if (const pugi::xml_node persons = order.child("tqv:personList")) {
                // Takes every descendant with an id, whatever its element name. An id that is a
                // number to its last character and fits 32 bits names a person; other non-empty
                // text, such as "12a", names a group.
                for (const pugi::xpath_node& hit : persons.select_nodes(".//*[@id]")) {
                    const char* id = hit.node().attribute("id").value();
                    char* end = nullptr;
                    const unsigned long long v = std::strtoull(id, &end, 10);
                    if (end != id && *end == '\0' && v <= 0xFFFFFFFFull)
                        slot.wantedPersons.push_back(static_cast<uint32_t>(v));
                    else if (*id)
                        slot.wantedGroups.emplace_back(id);
                }
            }
        }
        slots.push_back(slot);
    });
    return slots;
}

bool automaticSelection(const pugi::xml_document& page)
{
    bool automatic = false;
    bool found = false;
    const pugi::xml_node root = page.document_element();
    if (!root)
        return false;
    auto check = [&](const pugi::xml_node& n) {
        // Only the first element in document order decides; later ones are ignored.
        if (!found) {
            found = true;
            automatic = sameText(n.attribute("autoImageSelect").value(), "yes");
        }
    };
    // forEachNamed starts below the root, so the root needs its own check, and it comes first.
    if (std::strcmp(root.name(), "tqv:tqvContents") == 0)
        check(root);
    forEachNamed(root, "tqv:tqvContents", check);
    return automatic;
}

std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text)
{
    // Every picture's sensing is read again for every page laid out: one look-up a character.
    static constexpr int8_t kSpace = -2, kPad = -3, kBad = -1;
    static const auto table = [] {
        std::array<int8_t, 256> t {};
        t.fill(kBad);
        for (int c = 0; c < 256; ++c)
            if (std::isspace(c))
                t[size_t(c)] = kSpace;
        for (int i = 0; i < 26; ++i) {
            t[size_t('A' + i)] = int8_t(i);
            t[size_t('a' + i)] = int8_t(26 + i);
        }
        for (int i = 0; i < 10; ++i)
            t[size_t('0' + i)] = int8_t(52 + i);
        t[size_t('+')] = 62;
        t[size_t('/')] = 63;
        t[size_t('=')] = kPad;
        return t;
    }();
    // Four characters give three bytes, so this is an upper bound and the writes below need no
    // check; the size is trimmed at the end.
    std::vector<uint8_t> out(text.size() * 3 / 4 + 3);
    size_t n = 0;
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : text) {
        const int v = table[static_cast<unsigned char>(c)];
        if (v >= 0) {
            // After the first "=" only white space and more "=" may follow. The number of "=" is
            // not checked, and text without them is accepted.
            if (padding)
                return std::nullopt;
            // At most 12 bits are pending, and older ones are masked off on output. "TW" is 19 and
            // 22, so acc is 1238, and shifting right by the 4 bits left over gives 77, the letter
            // M.
            acc = (acc << 6) | static_cast<uint32_t>(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out[n++] = static_cast<uint8_t>((acc >> bits) & 0xFF);
            }
        } else if (v == kPad) {
            padding = true;
        } else if (v == kBad) {
            return std::nullopt;
        }
    }
    // Fewer than 8 bits left at the end are dropped.
    out.resize(n);
    return out;
}

} // namespace tqv

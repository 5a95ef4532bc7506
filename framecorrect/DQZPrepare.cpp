// Preparation shared by the correction modes: the frame order around the main frame,
// the 16-bit main frame and its edge frame, the feature points with the fixed border
// points, and their triangulation (with fewer points when it fails).
#include "framecorrect/DQZInternal.h"
#include "framecorrect/DTC.h"
#include "framecorrect/FPV.h"

#include <cstdlib>
#include <cstring>

namespace {

// One thousand detected points at most plus the ten from appendFixedPoints; raising
// kDetectCapacity means raising this by the same amount.
constexpr DQZWORD kPointRoom = 1010;
constexpr DQZWORD kDetectCapacity = 1000;

// Writes ten entries at p, so the caller must have room for them. The order matters: the last four
// are the corners, top left, top right, bottom left, bottom right, and later steps find them by
// counting back from the end of the list. With W = 300 and H = 200 the first six are (100,0),
// (200,0), (0,100), (299,100), (100,199) and (200,199).
void appendFixedPoints(DQZPOINT *p, DQZWORD W, DQZWORD H)
{
    const DQZPOINT fixed[10] = {{W / 3, 0},     {2 * W / 3, 0},     {0, H / 2}, {W - 1, H / 2}, {W / 3, H - 1},
                                {2 * W / 3, H - 1}, {0, 0},         {W - 1, 0}, {0, H - 1},     {W - 1, H - 1}};
    std::memcpy(p, fixed, sizeof(fixed));
}

}  // namespace

extern "C" {

// Sorts frame indexes by shot number and splits them around the main frame. Both lists hold pairs
// of frame index and distance in sorted positions, nearest first. With mainIndex 2 and sorted
// order 3, 0, 2, 1, 4, before becomes (0,1), (3,2) and after becomes (1,1), (4,2). Returns -1 for
// unusable input and -2 when memory runs out.
int32_t SetupMultiFrames(DQZWORK *work)
{
    if (!work || work->count == 0 || work->mainIndex >= work->count)
        return -1;
    dqzRelease(work->before);
    dqzRelease(work->after);
    dqzRelease(work->sortScratch);
    work->beforeCount = work->afterCount = 0;
    const DQZWORD n = work->count;
    work->sortScratch = static_cast<DQZWORD *>(std::malloc(n * sizeof(DQZWORD)));
    if (!work->sortScratch)
        return -2;
    DQZWORD *order = work->sortScratch;
    for (DQZWORD i = 0; i < n; ++i)
        order[i] = i;
    // Gapped insertion sort by shot number: not stable, written out so that frames with
    // equal numbers land where they always have.
    for (DQZWORD gap = n / 2; gap > 0; gap /= 2) {
        for (DQZWORD i = 0; i + gap < n; ++i) {
            // The test j >= gap comes first because j - gap is unsigned and would wrap. Shot
            // numbers 2, 2, 1, 3 show the effect on ties: gap 2 swaps frames 0 and 2, gap 1
            // changes nothing, and the order ends as 2, 1, 0, 3 with the equal frames reversed.
            for (DQZWORD j = i + gap; j >= gap
                 && work->shots[order[j - gap]].shotNumber > work->shots[order[j]].shotNumber;
                 j -= gap) {
                DQZWORD t = order[j];
                order[j] = order[j - gap];
                order[j - gap] = t;
            }
        }
    }
    DQZWORD pos = n;
    for (DQZWORD i = 0; i < n; ++i)
        if (order[i] == work->mainIndex)
            pos = i;
    if (pos == n) {
        dqzRelease(work->sortScratch);
        return -1;
    }
    work->beforeCount = pos;
    work->afterCount = n - pos - 1;
    // At least one pair is requested even when the main frame comes first, since malloc(0) may
    // return null and would look like a failure. The after list gets the same spare pair from n -
    // pos, which is afterCount + 1.
    work->before = static_cast<DQZWORD *>(std::malloc((pos ? pos : 1) * 2 * sizeof(DQZWORD)));
    work->after = static_cast<DQZWORD *>(std::malloc((n - pos) * 2 * sizeof(DQZWORD)));
    if (!work->before || !work->after) {
        dqzRelease(work->sortScratch);
        return -2;
    }
    for (DQZWORD d = 1; d <= pos; ++d) {
        work->before[(d - 1) * 2] = order[pos - d];
        work->before[(d - 1) * 2 + 1] = d;
    }
    for (DQZWORD d = 1; pos + d < n; ++d) {
        work->after[(d - 1) * 2] = order[pos + d];
        work->after[(d - 1) * 2 + 1] = d;
    }
    dqzRelease(work->sortScratch);
    return 0;
}

// Allocates eight bytes per pixel, four 16-bit channels, sized from the main shot's rectangle
// rather than from workWidth and workHeight. The spare pixel keeps the request above zero for an
// empty rectangle.
int32_t CreateMainFrame(DQZWORK *work)
{
    if (!work || work->mainIndex >= work->count)
        return -1;
    const DQZSHOT &shot = work->shots[work->mainIndex];
    dqzRelease(work->mainFrame);
    const DQZWORD w = DQZWORD(shot.info->w), h = DQZWORD(shot.info->h);
    work->mainFrame = std::malloc(8 * (w * h + 1));
    if (!work->mainFrame)
        return -2;
    return SetupFrameData(work, shot.pixels, shot.info, static_cast<uint16_t *>(work->mainFrame), w, h);
}

// Needs CreateMainFrame first, and workWidth and workHeight must already equal the main frame's
// size, because they are used here both for the allocation and for reading mainFrame.
int32_t CreateEdgeFrame(DQZWORK *work)
{
    if (!work || !work->mainFrame)
        return -1;
    dqzRelease(work->edge);
    work->edge = static_cast<uint16_t *>(std::malloc(8 * (work->workWidth * work->workHeight + 1)));
    if (!work->edge)
        return -2;
    return DQZ_MakeEdge16(work, static_cast<const uint16_t *>(work->mainFrame), work->edge, work->workWidth,
                          work->workHeight);
}

// Runs after the main and edge frames exist. Both counts stay zero until detection has succeeded,
// so a failure never leaves a count that covers unwritten points.
int32_t DetectFeatureData(DQZWORK *work)
{
    if (!work || work->count == 0 || !work->mainFrame || !work->edge)
        return -1;
    dqzRelease(work->points);
    work->pointCount = work->fixedCount = 0;
    work->points = static_cast<DQZPOINT *>(std::malloc(kPointRoom * sizeof(DQZPOINT)));
    if (!work->points)
        return -2;
    int32_t status = FPVInit(&work->fpv);
    if (status != 0)
        return status;
    const DQZINFO *mainInfo = work->shots[work->mainIndex].info;
    FPVINFO info{16, 16, work->workWidth, work->workHeight, 8 * work->workWidth, 4,
                 mainInfo->x, mainInfo->y, mainInfo->w, mainInfo->h};
    // Goes in as the capacity and comes back as the number of points found, which then serves as
    // the offset for the fixed points.
    DQZWORD found = kDetectCapacity;
    status = FPVCalc(&work->fpv, work->mainFrame, &info, work->edge, work->points, &found);
    // Freed before status is looked at, so a failed calculation releases the detector too; the
    // calculation's error takes precedence over one from freeing.
    const int32_t freed = FPVFree(&work->fpv);
    if (status != 0)
        return status;
    if (freed != 0)
        return freed;
    appendFixedPoints(work->points + found, work->workWidth, work->workHeight);
    work->fixedCount = 10;
    work->pointCount = found + 10;
    return 0;
}

// Triangulates the points, then fetches triangles and edges as index arrays. When the calculation
// fails it retries with fewer points, so pointCount, fixedCount and the points array may have
// changed on return, and indexes refer to the reduced list.
int32_t CreateDeltaData(DQZWORK *work)
{
    if (!work || !work->points || work->pointCount < 4)
        return -1;
    dqzRelease(work->triangles);
    dqzRelease(work->edges);
    work->triangleCount = work->edgeCount = 0;
    int32_t status = DTCInit(&work->dtc, work->workWidth, work->workHeight, nullptr);
    if (status != 0) {
        DTCFree(&work->dtc, nullptr);
        return status;
    }
    status = DTCCalc(&work->dtc, work->points, work->pointCount, 8192, nullptr);
    if (status != 0) {
        DTCFree(&work->dtc, nullptr);
        // Each retry keeps the first half of the detected points plus the ten fixed ones. From
        // 1010 points the counts run 510, 260, 135, 72, 41, 25, 17, 13, 11, 10, after which no
        // detected point is left and the loop stops.
        for (int attempt = 0; attempt < 15 && status != 0 && work->pointCount >= 11; ++attempt) {
            const DQZWORD keep = (work->pointCount - 10) / 2;
            // The ranges can overlap, which memmove allows: with 7 detected points, ten entries
            // move from index 7 to index 3.
            std::memmove(work->points + keep, work->points + (work->pointCount - 10), 10 * sizeof(DQZPOINT));
            work->pointCount = keep + 10;
            status = DTCInit(&work->dtc, work->workWidth, work->workHeight, nullptr);
            if (status != 0)
                return status;
            status = DTCCalc(&work->dtc, work->points, work->pointCount, 8192, nullptr);
            if (status != 0)
                DTCFree(&work->dtc, nullptr);
        }
        // The last resort is the four corners alone. They sit at the end of the list, so they move
        // to the front and become the whole list, which keeps the "last four are corners" rule
        // true.
        if (status != 0) {
            std::memmove(work->points, work->points + (work->pointCount - 4), 4 * sizeof(DQZPOINT));
            work->pointCount = work->fixedCount = 4;
            status = DTCInit(&work->dtc, work->workWidth, work->workHeight, nullptr);
            if (status != 0)
                return status;
            status = DTCCalc(&work->dtc, work->points, work->pointCount, 8192, nullptr);
            if (status != 0) {
                DTCFree(&work->dtc, nullptr);
                return status;
            }
        }
    }
    DQZWORD count = 0;
    // Results are read in two steps: selector 1 gives the triangle count, then 0x80000001 fills an
    // array of three indexes per triangle. Selectors 2 and 0x80000002 do the same for edges, with
    // two indexes each.
    status = DTCExec(&work->dtc, &count, sizeof(count), 1, nullptr);
    if (status == 0) {
        work->triangles = static_cast<DQZWORD *>(std::malloc((count ? count : 1) * 3 * sizeof(DQZWORD)));
        if (!work->triangles) {
            DTCFree(&work->dtc, nullptr);
            return -2;
        }
        work->triangleCount = count;
        status = DTCExec(&work->dtc, work->triangles, count * 3 * sizeof(DQZWORD), 0x80000001u, nullptr);
    }
    if (status == 0)
        status = DTCExec(&work->dtc, &count, sizeof(count), 2, nullptr);
    if (status == 0) {
        work->edges = static_cast<DQZWORD *>(std::malloc((count ? count : 1) * 2 * sizeof(DQZWORD)));
        if (!work->edges) {
            DTCFree(&work->dtc, nullptr);
            return -2;
        }
        work->edgeCount = count;
        status = DTCExec(&work->dtc, work->edges, count * 2 * sizeof(DQZWORD), 0x80000002u, nullptr);
    }
    const int32_t freed = DTCFree(&work->dtc, nullptr);
    // A failed fetch drops both arrays, so callers never see triangles without edges from this
    // path. If only DTCFree fails, the arrays stay and its code is returned.
    if (status != 0) {
        dqzRelease(work->triangles);
        dqzRelease(work->edges);
        work->triangleCount = work->edgeCount = 0;
        return status;
    }
    return freed;
}

// For each image corner, looks through the triangles that touch it and records its neighbours by
// squared distance; c1 to c4 follow the corner order of appendFixedPoints. cornerFlags must be
// null on entry, as it is scratch space for this call.
int32_t DecideReferencePoint(DQZWORK *work, DQZCORNER *c1, DQZCORNER *c2, DQZCORNER *c3, DQZCORNER *c4)
{
    if (!work || !c1 || !c2 || !c3 || !c4 || !work->triangles || !work->points || work->cornerFlags
        || work->pointCount < 4)
        return -1;
    const DQZWORD n = work->pointCount;
    work->cornerFlags = static_cast<uint8_t *>(std::malloc(n));
    if (!work->cornerFlags)
        return -2;
    // A flag of 1 means the point is still free. It is cleared when a corner takes the point, so a
    // point shared by two corners goes to the first one met in triangle order.
    std::memset(work->cornerFlags, 1, n);
    DQZCORNER *records[4] = {c1, c2, c3, c4};
    for (DQZCORNER *r : records)
        *r = {0, 0, 0, 0};
    // For vertex v, the positions of the triangle's other two vertices.
    static constexpr int kOthers[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    for (DQZWORD t = 0; t < work->triangleCount; ++t) {
        const DQZWORD *tri = work->triangles + t * 3;
        for (DQZWORD k = 0; k < 4; ++k) {
            const DQZWORD corner = n - 4 + k;
            for (int v = 0; v < 3; ++v) {
                if (tri[v] != corner)
                    continue;
                for (int o = 0; o < 2; ++o) {
                    const DQZWORD cand = tri[kOthers[v][o]];
                    // The range test must precede the flag lookup, which would otherwise read
                    // beyond the n flags.
                    if (cand >= n || !work->cornerFlags[cand])
                        continue;
                    work->cornerFlags[cand] = 0;
                    // Measured from the corner the candidate belongs to.
                    const int64_t dx = int64_t(work->points[cand].x) - int64_t(work->points[corner].x);
                    const int64_t dy = int64_t(work->points[cand].y) - int64_t(work->points[corner].y);
                    const DQZWORD D = DQZWORD(dx * dx + dy * dy);
                    DQZCORNER &rec = *records[k];
                    // Zero marks a record that has no neighbour yet.
                    if (rec.nearest == 0) {
                        rec.nearest = D;
                        rec.nearestIndex = cand;
                    } else if (rec.nearest < D) {
                        continue;
                    } else {
                        // A candidate no farther than the current nearest pushes that one into
                        // second. Squared distances 100 then 50 leave nearest 50 and second 100.
                        rec.second = rec.nearest;
                        rec.secondIndex = rec.nearestIndex;
                        rec.nearest = D;
                        rec.nearestIndex = cand;
                    }
                }
            }
        }
    }
    dqzRelease(work->cornerFlags);
    return 0;
}

}  // extern "C"

// Interface of the triangulation family, plot placement, the field grid, the nearest
// plot search and the read-out of triangles, edges and clipped lines.
#include "framecorrect/DTC.h"
#include "framecorrect/DTCInternal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Writes entries 2 and 3 only, so a progress array needs at least four words; null turns reporting
// off.
void report(DQZWORD *progress, DQZWORD stage, DQZWORD percent)
{
    if (progress) {
        progress[2] = stage;
        progress[3] = percent;
    }
}

// Makes room for one more entry. The result of realloc is kept apart until it is known to be good,
// so on failure the cell still owns its old list.
bool growCell(DTCFIELD &cell)
{
    if (cell.count < cell.capacity)
        return true;
    DQZWORD capacity = cell.capacity + 10;
    auto *list = static_cast<DQZWORD *>(std::realloc(cell.plots, capacity * sizeof(DQZWORD)));
    if (!list)
        return false;
    cell.plots = list;
    cell.capacity = capacity;
    return true;
}

inline int64_t squaredDistance(const DTCFPLOT &a, const DTCFPLOT &b)
{
    int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Number is the position in the plots array, while source is the caller's point index; the two
// differ once points are reordered. Pixel 10 becomes coordinate 40.
void placePlot(DTCWORK *work, DQZWORD number, DQZWORD source, const DQZPOINT &p)
{
    DTCFPLOT &plot = work->plots[number];
    plot.source = source;
    plot.number = number;
    plot.x = static_cast<DQZSWORD>(p.x) * 4;
    plot.y = static_cast<DQZSWORD>(p.y) * 4;
}

}  // namespace

namespace dtc {

// The handle is a word that holds the block's address. The tag is read through that address, so a
// nonzero handle must come from DTCInit and not have been freed since.
DTCWORK *blockOf(DQZWORD *handle)
{
    if (!handle || !*handle)
        return nullptr;
    auto *work = reinterpret_cast<DTCWORK *>(*handle);
    return work->tag == kTag ? work : nullptr;
}

}  // namespace dtc

extern "C" {

int32_t DTCZeroMemory(void *address, DQZWORD size)
{
    if (!address || size == 0)
        return -1;
    std::memset(address, 0, size);
    return 0;
}

// Uses memmove, so the two ranges may overlap.
int32_t DTCCopyMemory(const void *source, void *destination, DQZWORD size)
{
    if (!source || !destination || size == 0)
        return -1;
    std::memmove(destination, source, size);
    return 0;
}

int32_t DTCSetRollbackByCopy(DQZWORD *handle, DQZWORD byCopy)
{
    DTCWORK *work = dtc::blockOf(handle);
    if (!work)
        return -1;
    work->rollbackByCopy = byCopy ? 1 : 0;
    return 0;
}

// Divides the frame into cells of 16x16 pixels, rounding up so that the rest at the right and
// bottom gets a cell. A width of 100 gives 7 columns, the last covering pixels 96 to 99. An
// existing grid is refused, not replaced.
int32_t CreateFieldData(DTCWORK *work)
{
    if (!work || work->cells || work->width == 0 || work->height == 0)
        return -1;
    DQZWORD cols = (work->width + 15) / 16, rows = (work->height + 15) / 16;
    work->cells = static_cast<DTCFIELD *>(std::calloc(cols * rows, sizeof(DTCFIELD)));
    if (!work->cells)
        return -1;
    work->gridColumns = cols;
    work->gridRows = rows;
    for (DQZWORD r = 0; r < rows; ++r) {
        for (DQZWORD c = 0; c < cols; ++c) {
            DTCFIELD &cell = work->cells[r * cols + c];
            cell.index = r * cols + c;
            cell.column = c;
            cell.row = r;
        }
    }
    return 0;
}

// Takes whole pixels, not the quarter pixels stored in plots. Without a grid it succeeds and
// reports cell 0; a point outside the frame gives -1 and a failed allocation -2.
int32_t UpdateFieldData(DTCWORK *work, DQZWORD plot, DQZWORD x, DQZWORD y, DQZWORD *cellOut)
{
    if (!work)
        return -1;
    if (!work->cells) {
        if (cellOut)
            *cellOut = 0;
        return 0;
    }
    if (x >= work->width || y >= work->height)
        return -1;
    DQZWORD index = work->gridColumns * (y / 16) + x / 16;
    DTCFIELD &cell = work->cells[index];
    if (!growCell(cell))
        return -2;
    // Appending keeps each cell's list in ascending plot number as long as plots are filed in that
    // order; SearchNearestPoint stops early on the strength of it.
    cell.plots[cell.count++] = plot;
    if (cellOut)
        *cellOut = index;
    return 0;
}

// Guarantees space for one more line index, so it belongs before an append. It does not change
// lineCount.
int32_t UpdateFeaturePlotBF(DTCFPLOT *plot)
{
    if (!plot)
        return -1;
    if (plot->lineCount < plot->lineCapacity)
        return 0;
    DQZWORD capacity = plot->lineCapacity + 500;
    auto *list = static_cast<DQZWORD *>(std::realloc(plot->lines, capacity * sizeof(DQZWORD)));
    if (!list)
        return -2;
    // realloc leaves the added part undefined, so just those 500 entries are cleared.
    std::memset(list + plot->lineCapacity, 0, 500 * sizeof(DQZWORD));
    plot->lines = list;
    plot->lineCapacity = capacity;
    return 0;
}

// Puts the first four plots in order of rising y, and by x within a pair of equal y, so a
// rectangle comes out as top left, top right, bottom left, bottom right. Coinciding corners, or
// three on one horizontal line, are rejected.
int32_t SetupCornersPlots(DTCFPLOT *plots, DQZWORD count)
{
    if (!plots || count < 4)
        return -1;
    // Ascending y; the pairs are then put in x order.
    for (int i = 1; i < 4; ++i)
        for (int j = i; j > 0 && plots[j - 1].y > plots[j].y; --j) {
            DTCFPLOT t = plots[j];
            plots[j] = plots[j - 1];
            plots[j - 1] = t;
        }
    auto swapIf = [&](int a, int b) {
        if (plots[b].x < plots[a].x) {
            DTCFPLOT t = plots[a];
            plots[a] = plots[b];
            plots[b] = t;
        }
    };
    if (plots[0].y == plots[1].y) {
        if (plots[0].x == plots[1].x || plots[2].y == plots[0].y || plots[3].y == plots[0].y)
            return -1;
        swapIf(0, 1);
    }
    if (plots[2].y == plots[3].y) {
        if (plots[2].x == plots[3].x || plots[2].y == plots[0].y || plots[2].y == plots[1].y)
            return -1;
        swapIf(2, 3);
    }
    // The swaps moved whole records, so numbers must match positions again. Source is left alone
    // and still names the caller's point.
    for (DQZWORD i = 0; i < 4; ++i)
        plots[i].number = i;
    const DTCFPLOT &A = plots[0], &B = plots[1], &C = plots[2], &D = plots[3];
    // Right angles at both A and D mean that all four corners lie on one circle, as in any
    // rectangle. Shifting A by a quarter pixel breaks the tie; only the plot moves, not the
    // caller's point.
    int64_t dotA = int64_t(B.x - A.x) * (C.x - A.x) + int64_t(B.y - A.y) * (C.y - A.y);
    int64_t dotD = int64_t(B.x - D.x) * (C.x - D.x) + int64_t(B.y - D.y) * (C.y - D.y);
    if (dotA == 0 && dotD == 0)
        plots[0].x += 1;  // no Voronoi plot may join four lines
    return 0;
}

// Here count is the total, including the plotsInDiagram plots already there, and must exceed that
// number. The first call may reorder points according to mode; later calls append in the given
// order and ignore mode. Memory obtained before a failure stays with work for DTCFree.
int32_t SetupFeaturePlots(DTCWORK *work, const DQZPOINT *points, DQZWORD count, DQZWORD mode)
{
    if (!work || !points)
        return -1;
    const DQZWORD b = work->plotsInDiagram;
    if (b >= count)
        return -1;
    const DQZWORD n = count - b;
    // Adding to a finished diagram needs flag 1, which DTCCalc sets on success. With 100 plots in
    // the diagram and count 120, only points 100 to 119 are read. realloc may move the array, so
    // pointers to earlier plots do not survive this call.
    if (work->plots) {
        if (!work->savedLineCounts || b == 0 || !(work->flags & 1))
            return -1;
        auto *plots = static_cast<DTCFPLOT *>(std::realloc(work->plots, count * sizeof(DTCFPLOT)));
        if (!plots)
            return -2;
        // Stored at once, because the old address is no longer valid even if the next allocation
        // fails.
        work->plots = plots;
        // New plots must start with a null line list and zero counts: UpdateFeaturePlotBF passes
        // the list to realloc and DTCFree releases it.
        std::memset(plots + b, 0, n * sizeof(DTCFPLOT));
        auto *saved = static_cast<DQZWORD *>(std::realloc(work->savedLineCounts, count * sizeof(DQZWORD)));
        if (!saved)
            return -2;
        work->savedLineCounts = saved;
        std::memset(saved + b, 0, n * sizeof(DQZWORD));
        for (DQZWORD i = b; i < count; ++i) {
            placePlot(work, i, i, points[i]);
            if (UpdateFieldData(work, i, points[i].x, points[i].y, &work->plots[i].cell) != 0)
                return -1;
        }
        work->newPlots = n;
        return 0;
    }
    if (work->savedLineCounts)
        return -1;
    work->plots = static_cast<DTCFPLOT *>(std::calloc(count, sizeof(DTCFPLOT)));
    work->savedLineCounts = static_cast<DQZWORD *>(std::calloc(count, sizeof(DQZWORD)));
    if (!work->plots || !work->savedLineCounts)
        return -2;
    DQZWORD next = 0;
    auto place = [&](DQZWORD source) { placePlot(work, next++, source, points[source]); };
    if (mode == 8192 || mode == 4096 || mode == 4097) {
        if (n < 4)
            return -1;
        // The corners are the last four points in mode 8192 and the first four in 4096 and 4097.
        // Either way they become plots 0 to 3, ahead of all others.
        DQZWORD cornerStart = mode == 8192 ? n - 4 : 0;
        for (DQZWORD i = 0; i < 4; ++i)
            place(cornerStart + i);
        if (SetupCornersPlots(work->plots, 4) != 0)
            return -1;
        if (mode == 8192) {
            for (DQZWORD i = 0; i + 4 < n; ++i)
                place(i);
        } else {
            for (DQZWORD i = 4; i < n; ++i)
                place(i);
        }
    } else if (mode == 1) {
        if (n < 4)
            return -1;
        // Interleaves four runs so that consecutive plots come from distant parts of the list.
        // With n = 10, q is 2 and the order is 0, 9, 2, 7, 1, 8, 3, 6, 5, 4; the inner run takes
        // what the division leaves over.
        const DQZWORD q = n / 4;
        DQZWORD front = 0, back = n - 1, middle = q, inner = n - q - 1;
        DQZWORD frontLeft = q, backLeft = q, middleLeft = q, innerLeft = n - 3 * q;
        while (next < n) {
            if (frontLeft) { place(front++); --frontLeft; }
            if (backLeft) { place(back--); --backLeft; }
            if (middleLeft) { place(middle++); --middleLeft; }
            if (innerLeft) { place(inner--); --innerLeft; }
        }
    } else {
        for (DQZWORD i = 0; i < n; ++i)
            place(i);
    }
    // Filing waits until the order is final, so the cell lists rise by plot number. The pixel
    // position is looked up through source, since plots hold scaled and possibly shifted
    // coordinates.
    for (DQZWORD i = 0; i < n; ++i) {
        const DQZPOINT &p = points[work->plots[i].source];
        if (UpdateFieldData(work, i, p.x, p.y, &work->plots[i].cell) != 0)
            return -1;
    }
    work->newPlots = n;
    return 0;
}

// Replaces the plot number passed in with that of a near plot among those numbered below it. Plots
// without lines are passed over. With a grid, cells are searched in growing square rings around
// the target's own cell; without one, the lower plots are scanned in turn.
int32_t SearchNearestPoint(DTCWORK *work, DQZWORD *plotInOut)
{
    if (!work || !plotInOut || !work->plots)
        return -1;
    const DQZWORD p = *plotInOut;
    const DTCFPLOT &target = work->plots[p];
    if (!work->cells) {
        // Plot 0 is the starting candidate whatever its line count. The strict comparison below
        // keeps the lower number on equal distance.
        DQZWORD best = 0;
        int64_t bestD = squaredDistance(work->plots[0], target);
        for (DQZWORD i = 1; i < p; ++i) {
            if (work->plots[i].lineCount == 0)
                continue;
            int64_t d = squaredDistance(work->plots[i], target);
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        *plotInOut = best;
        return 0;
    }
    bool held = false;
    DQZWORD best = 0;
    int64_t bestD = 0;
    bool failed = false;
    auto scanCell = [&](const DTCFIELD &cell) {
        for (DQZWORD k = 0; k < cell.count; ++k) {
            DQZWORD q = cell.plots[k];
            // Lists rise by plot number, so everything from here on is the target itself or a
            // later plot.
            if (q >= p)
                break;
            if (work->plots[q].lineCount == 0)
                continue;
            int64_t d = squaredDistance(work->plots[q], target);
            if (!held && d == 0) {
                failed = true;
                return;
            }
            // Unlike the scan without a grid, equal distance goes to the plot visited last.
            if (!held || d <= bestD) {
                held = true;
                best = q;
                bestD = d;
            }
        }
    };
    const DTCFIELD &home = work->cells[target.cell];
    const DQZSWORD col = static_cast<DQZSWORD>(home.column), row = static_cast<DQZSWORD>(home.row);
    const DQZSWORD cols = static_cast<DQZSWORD>(work->gridColumns), rows = static_cast<DQZSWORD>(work->gridRows);
    scanCell(home);
    if (failed)
        return -1;
    DQZSWORD limit = -1;
    // The first hit does not end the search, since a plot in an outer ring can be nearer than one
    // in a diagonal cell. A hit in ring d is at most (d + 1) * 1.41421356 cells away, and a plot
    // in ring r at least r - 1, which bounds the rings worth visiting. A hit at home gives limit
    // 2, one in ring 3 gives 6.
    if (held)
        limit = static_cast<DQZSWORD>(std::floor((0 + 1) * 1.41421356)) + 1;
    const DQZSWORD maxRing = (cols > rows ? cols : rows);
    for (DQZSWORD d = 1;; ++d) {
        if (limit >= 0 && d > limit)
            break;
        // By now the rings have covered the whole grid without a usable plot.
        if (limit < 0 && d > maxRing)
            return -1;
        auto visit = [&](DQZSWORD r, DQZSWORD c) {
            if (failed || r < 0 || c < 0 || r >= rows || c >= cols)
                return;
            scanCell(work->cells[r * cols + c]);
        };
        // The top and bottom rows include the ring's corners and the side columns leave them out,
        // so no cell is scanned twice.
        for (DQZSWORD c = col - d; c <= col + d; ++c)
            visit(row - d, c);
        for (DQZSWORD r = row - d + 1; r <= row + d - 1; ++r)
            visit(r, col - d);
        for (DQZSWORD r = row - d + 1; r <= row + d - 1; ++r)
            visit(r, col + d);
        for (DQZSWORD c = col - d; c <= col + d; ++c)
            visit(row + d, c);
        if (failed)
            return -1;
        if (limit < 0 && held)
            limit = static_cast<DQZSWORD>(std::floor(double(d + 1) * 1.41421356)) + 1;
    }
    if (!held)
        return -1;
    *plotInOut = best;
    return 0;
}

// Each valid Voronoi plot joins three lines, and each line separates two feature plots, so the
// three lines name a triangle's corners. The list is rebuilt from nothing on each call; with no
// valid plot it stays null and the result is still 0.
int32_t DelaunayTriangulation(DTCWORK *work)
{
    if (!work)
        return -1;
    DQZWORD triangles = 0, edges = 0;
    for (DQZWORD i = 0; i < work->vplotCount; ++i)
        if (work->vplots[i].valid)
            ++triangles;
    for (DQZWORD i = 0; i < work->lineCount; ++i)
        if (work->lines[i].state != DTC_LINE_DELETED)
            ++edges;
    std::free(work->triangles);
    work->triangles = nullptr;
    work->triangleCount = 0;
    work->edgeCount = edges;
    if (triangles == 0)
        return 0;
    work->triangles = static_cast<DQZWORD *>(std::malloc(triangles * 3 * sizeof(DQZWORD)));
    if (!work->triangles)
        return -2;
    DQZWORD k = 0;
    for (DQZWORD i = 0; i < work->vplotCount; ++i) {
        const DTCVPLOT &v = work->vplots[i];
        if (!v.valid)
            continue;
        const DTCVLINE &a = work->lines[v.lines[0]];
        const DTCVLINE &b = work->lines[v.lines[1]];
        const DTCVLINE &c = work->lines[v.lines[2]];
        DQZWORD A = a.plotA, B = a.plotB;
        if (A == B)
            return -1;
        bool bHasA = b.plotA == A || b.plotB == A, bHasB = b.plotA == B || b.plotB == B;
        if (bHasA == bHasB)
            return -1;
        DQZWORD shared = bHasA ? A : B, other = bHasA ? B : A;
        DQZWORD third = b.plotA == shared ? b.plotB : b.plotA;
        bool cOk = (c.plotA == third && c.plotB == other) || (c.plotA == other && c.plotB == third);
        if (!cOk || third == A || third == B)
            return -1;
        // Source turns internal plot numbers back into the caller's point indices.
        work->triangles[k++] = work->plots[A].source;
        work->triangles[k++] = work->plots[B].source;
        work->triangles[k++] = work->plots[third].source;
    }
    // Set only once all triangles have passed, so after a failure the count is 0 and DTCExec will
    // not hand out a partial list.
    work->triangleCount = triangles;
    return 0;
}

// Each kept line runs through (sumX / 2, sumY / 2) in direction (dx, dy), with t1 and t2 as its
// ends. Open ends are cut at the frame and the new values stay in the line. Output needs four
// values per line that is not deleted.
int32_t AnchorVoronoiLine(DTCWORK *work, DQZSWORD *output)
{
    if (!work || !output)
        return -1;
    const double W = 4.0 * double(work->width), H = 4.0 * double(work->height);
    DQZWORD k = 0;
    for (DQZWORD i = 0; i < work->lineCount; ++i) {
        DTCVLINE &line = work->lines[i];
        if (line.state == DTC_LINE_DELETED)
            continue;
        if (line.dx == 0 && line.dy == 0)
            return -1;
        const double mx = double(line.sumX) * 0.5, my = double(line.sumY) * 0.5;
        double upper = 0, lower = 0;
        bool any = false;
        // Finds the range of t within the frame along one axis; the second call narrows it to the
        // overlap. With m = 100, d = -50 and extent 400, a is 2 and b is -6, so exit is 2 and
        // entry -6. A direction of 0 gives no limit on that axis.
        auto axis = [&](double m, DQZSWORD d, double extent) {
            if (d == 0)
                return;
            double a = (0.0 - m) / double(d), b = (extent - m) / double(d);
            double exit = a > b ? a : b, entry = a > b ? b : a;
            if (!any) {
                upper = exit;
                lower = entry;
                any = true;
            } else {
                upper = exit < upper ? exit : upper;
                lower = entry > lower ? entry : lower;
            }
        };
        axis(mx, line.dx, W);
        axis(my, line.dy, H);
        // Only open ends are replaced: a whole line gets both, a ray gets one, and a segment keeps
        // the ends it has, even outside the frame.
        if (line.state == DTC_LINE_WHOLE) {
            line.t1 = upper;
            line.t2 = lower;
        } else if (line.state == DTC_LINE_UPPER_RAY) {
            line.t2 = lower;
        } else if (line.state == DTC_LINE_LOWER_RAY) {
            line.t1 = upper;
        }
        // Drops the fraction and then goes from quarter pixels to whole ones: 403.7 becomes 403
        // and then 100.
        auto at = [&](double t, DQZSWORD d, double m) {
            return static_cast<DQZSWORD>(static_cast<int64_t>(double(d) * t + m)) >> 2;
        };
        output[k++] = at(line.t1, line.dx, mx);
        output[k++] = at(line.t1, line.dy, my);
        output[k++] = at(line.t2, line.dx, mx);
        output[k++] = at(line.t2, line.dy, my);
    }
    return 0;
}

// The handle must be 0 on entry, so that a live block is not overwritten. With width or height 0
// no grid is made; nearest plot searches are then linear and clipped lines are unavailable.
int32_t DTCInit(DQZWORD *handle, DQZWORD width, DQZWORD height, DQZWORD *progress)
{
    if (!handle || *handle)
        return -1;
    auto *work = static_cast<DTCWORK *>(std::calloc(1, sizeof(DTCWORK)));
    if (!work)
        return -2;
    work->tag = dtc::kTag;
    work->width = width;
    work->height = height;
    // Allocated with new, unlike the rest of the block, so DTCFree must release it with delete.
    work->undo = new (std::nothrow) DTCUndoLog;
    *handle = reinterpret_cast<DQZWORD>(work);
    // The handle is already set, so after this failure or the next the caller still has a block to
    // pass to DTCFree.
    if (!work->undo)
        return -2;
    if (width && height && CreateFieldData(work) != 0)
        return -1;
    report(progress, 0, 0);
    return 0;
}

// The three steps depend on each other: plots are placed, lines are built from them, and triangles
// are read off the lines. Every failure is reported as -1, including those for memory.
int32_t DTCCalc(DQZWORD *handle, const DQZPOINT *points, DQZWORD count, DQZWORD mode, DQZWORD *progress)
{
    DTCWORK *work = dtc::blockOf(handle);
    if (!work || !points || count == 0)
        return -1;
    if (SetupFeaturePlots(work, points, count, mode) != 0)
        return -1;
    if (CreateVoronoiLines(work, progress) != 0)
        return -1;
    if (DelaunayTriangulation(work) != 0)
        return -1;
    // Marks the diagram as complete, which SetupFeaturePlots requires before it accepts further
    // points.
    work->flags |= 1;
    report(progress, 1, 0);
    return 0;
}

// Types 1, 2 and 4 return a count in one word; the same numbers with the top bit set copy the
// data. Callers ask for the count first to size the buffer. Size is in bytes and is checked only
// when data is copied.
int32_t DTCExec(DQZWORD *handle, void *output, DQZWORD size, DQZWORD type, DQZWORD *progress)
{
    DTCWORK *work = dtc::blockOf(handle);
    if (!work || !output || !work->plots)
        return -1;
    auto *out = static_cast<DQZWORD *>(output);
    switch (type) {
    case 1:
        out[0] = work->triangleCount;
        break;
    case 2:
        out[0] = work->edgeCount;
        break;
    case 4:
        if (!work->width || !work->height)
            return -1;
        out[0] = work->edgeCount;
        break;
    case 0x80000001u:
        if (work->triangleCount == 0 || size < work->triangleCount * 3 * sizeof(DQZWORD))
            return -1;
        std::memcpy(out, work->triangles, work->triangleCount * 3 * sizeof(DQZWORD));
        break;
    // Walks the lines in the same order, with the same skip, as AnchorVoronoiLine, so entry k here
    // and clipped line k belong to the same edge.
    case 0x80000002u: {
        if (size < work->edgeCount * 2 * sizeof(DQZWORD))
            return -1;
        DQZWORD k = 0;
        for (DQZWORD i = 0; i < work->lineCount; ++i) {
            const DTCVLINE &line = work->lines[i];
            if (line.state == DTC_LINE_DELETED)
                continue;
            out[k++] = work->plots[line.plotA].source;
            out[k++] = work->plots[line.plotB].source;
        }
        break;
    }
    case 0x80000004u:
        if (!work->width || !work->height || size < work->edgeCount * 4 * sizeof(DQZWORD))
            return -1;
        if (AnchorVoronoiLine(work, static_cast<DQZSWORD *>(output)) != 0)
            return -1;
        break;
    default:
        return -1;
    }
    report(progress, 2, 0);
    return 0;
}

int32_t DTCFree(DQZWORD *handle, DQZWORD *progress)
{
    DTCWORK *work = dtc::blockOf(handle);
    if (!work)
        return -1;
    // Every plot that was ever placed may own a line list.
    const DQZWORD plots = work->plots ? work->plotsInDiagram + work->newPlots : 0;
    // Lists owned by plots and cells go first, while the arrays that point to them still exist.
    for (DQZWORD i = 0; i < plots; ++i)
        std::free(work->plots[i].lines);
    if (work->cells)
        for (DQZWORD i = 0; i < work->gridColumns * work->gridRows; ++i)
            std::free(work->cells[i].plots);
    std::free(work->plots);
    std::free(work->savedLineCounts);
    std::free(work->vplots);
    std::free(work->vplotBackup);
    std::free(work->lines);
    std::free(work->lineBackup);
    std::free(work->triangles);
    std::free(work->cells);
    delete work->undo;
    std::memset(work, 0, sizeof(DTCWORK));
    std::free(work);
    *handle = 0;
    report(progress, 0xFFFFFFFFu, 100);
    return 0;
}

}  // extern "C"

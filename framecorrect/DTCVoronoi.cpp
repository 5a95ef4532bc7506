// Incremental construction of the Voronoi diagram: each new plot's cell is walked from
// its bisector with the nearest plot, crossing and cutting the lines around it; what
// the new cell swallows is deleted. Degenerate geometry rolls the insertion back.
// Line parameters are exact quotients of integers, so comparisons such as "exactly on
// a bound" are meaningful; keep every formula as written.
#include "framecorrect/DTC.h"
#include "framecorrect/DTCInternal.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr DQZWORD kNone = ~DQZWORD(0);
// Both record arrays grow by this many entries per call, and their undo stamps are given the same
// margin when they have to be extended.
constexpr DQZWORD kGrowth = 5000;

bool isDeleted(const DTCVLINE &line) { return line.state == DTC_LINE_DELETED; }

// Exact integer cross product of the two direction vectors. It is the same quantity that crossing
// divides by, so the callers test it first and no division by zero can arise there.
bool parallel(const DTCVLINE &k, const DTCVLINE &l)
{
    return int64_t(k.dx) * l.dy - int64_t(k.dy) * l.dx == 0;
}

// Crossing of K with L: u is the parameter on K, v on L; vNumerator lets the caller
// test for a crossing at L's own midpoint.
void crossing(const DTCVLINE &k, const DTCVLINE &l, double *u, double *v, int64_t *vNumerator)
{
    // A point on a line is its midpoint (sumX / 2, sumY / 2) plus t times (dx, dy). For plots
    // (0,0), (4,0) and (0,4), K between the first two has direction (0,4) and sum (4,0), and L
    // between the first and third has (-4,0) and (0,4). This gives den 32, un 16 and vn -16, so u
    // = 0.5 and v = -0.5, and both lead to (2,2).
    const int64_t ddx = int64_t(k.sumX) - l.sumX, ddy = int64_t(k.sumY) - l.sumY;
    // The factor 2 is there because the sums are twice the midpoints. Products stay in 64-bit
    // integers, and the division to double is the last step.
    const int64_t den = 2 * (int64_t(k.dx) * l.dy - int64_t(k.dy) * l.dx);
    const int64_t un = int64_t(l.dx) * ddy - int64_t(l.dy) * ddx;
    const int64_t vn = int64_t(k.dx) * ddy - int64_t(k.dy) * ddx;
    if (u)
        *u = double(un) / double(den);
    if (v)
        *v = double(vn) / double(den);
    if (vNumerator)
        *vNumerator = vn;
}

// Invalidates a vertex and marks its three lines as needing a decision. The mark is provisional:
// DeleteVoronoiLine later either removes it or turns the line into a deleted one. An already
// invalid vertex is left alone, so its lines are not marked again.
void deleteVplot(DTCWORK *work, DQZWORD index)
{
    DTCVPLOT &v = dtc::vplotForWrite(work, index);
    if (!v.valid)
        return;
    v.valid = 0;
    for (DQZWORD k = 0; k < 3; ++k) {
        DTCVLINE &line = dtc::lineForWrite(work, v.lines[k]);
        if (!isDeleted(line))
            line.state |= DTC_LINE_MARK;
    }
}

// kClosed means the walk came back to the first bisector, kOpen that the cell runs to infinity in
// this direction. kRollback undoes one insertion and lets the build go on, while kFatal ends the
// build.
enum WalkResult { kClosed, kOpen, kRollback, kFatal };

}  // namespace

namespace dtc {

// The reference points into work->lines, so it must not be kept across a call that can grow that
// array. Changes to a line made without this function cannot be undone in log mode.
DTCVLINE &lineForWrite(DTCWORK *work, DQZWORD index)
{
    DTCUndoLog *log = work->undo;
    // Lines at or above savedLineCount are not logged, because RestoreVoronoiInfo clears them
    // instead of restoring them.
    if (!work->rollbackByCopy && log && index < work->savedLineCount) {
        if (log->lineStamp.size() <= index)
            log->lineStamp.resize(index + 1 + kGrowth, 0);
        // A stamp equal to the epoch means the old value is already stored. Only the first write
        // may store it, since a later one would save a value that this insertion had already
        // changed.
        if (log->lineStamp[index] != log->epoch) {
            log->lineStamp[index] = log->epoch;
            log->lines.emplace_back(index, work->lines[index]);
        }
    }
    return work->lines[index];
}

// Works like lineForWrite, with its own stamps and savedVplotCount as the limit. The old record is
// logged before the caller gets the reference.
DTCVPLOT &vplotForWrite(DTCWORK *work, DQZWORD index)
{
    DTCUndoLog *log = work->undo;
    if (!work->rollbackByCopy && log && index < work->savedVplotCount) {
        if (log->vplotStamp.size() <= index)
            log->vplotStamp.resize(index + 1 + kGrowth, 0);
        if (log->vplotStamp[index] != log->epoch) {
            log->vplotStamp[index] = log->epoch;
            log->vplots.emplace_back(index, work->vplots[index]);
        }
    }
    return work->vplots[index];
}

// Logs only the count, because line lists are append-only: lowering the count again is enough to
// drop the entries added since the snapshot. The logged range, plots below plotsInserted, is the
// one the copy mode saves.
void setPlotLineCount(DTCWORK *work, DQZWORD plot, DQZWORD count)
{
    DTCUndoLog *log = work->undo;
    if (!work->rollbackByCopy && log && plot < log->plotsInserted) {
        if (log->plotStamp.size() <= plot)
            log->plotStamp.resize(plot + 1 + 1024, 0);
        if (log->plotStamp[plot] != log->epoch) {
            log->plotStamp[plot] = log->epoch;
            log->plotCounts.emplace_back(plot, work->plots[plot].lineCount);
        }
    }
    work->plots[plot].lineCount = count;
}

}  // namespace dtc

extern "C" {

// Adds one block of zeroed lines. The array may move, so references and pointers to lines taken
// before the call are invalid afterwards.
int32_t UpdateVoronoiLineBF(DTCWORK *work)
{
    if (!work)
        return -1;
    const DQZWORD capacity = work->lineCapacity + kGrowth;
    auto *lines = static_cast<DTCVLINE *>(std::realloc(work->lines, capacity * sizeof(DTCVLINE)));
    if (!lines)
        return -2;
    std::memset(lines + work->lineCapacity, 0, kGrowth * sizeof(DTCVLINE));
    // Stored at once, since realloc has already released the old block. If the backup then fails
    // to grow, lineCapacity keeps its old value and still describes a size that both arrays have.
    work->lines = lines;
    // StoreVoronoiInfo copies up to lineCount records into the backup, so it has to grow together
    // with the lines.
    if (work->rollbackByCopy || work->lineBackup) {
        auto *backup = static_cast<DTCVLINE *>(std::realloc(work->lineBackup, capacity * sizeof(DTCVLINE)));
        if (!backup)
            return -2;
        std::memset(backup + work->lineCapacity, 0, kGrowth * sizeof(DTCVLINE));
        work->lineBackup = backup;
    }
    work->lineCapacity = capacity;
    return 0;
}

// Same scheme as UpdateVoronoiLineBF: new records are zeroed, the backup keeps pace, and the
// capacity changes only after both reallocations have succeeded.
int32_t UpdateVoronoiPlotBF(DTCWORK *work)
{
    if (!work)
        return -1;
    const DQZWORD capacity = work->vplotCapacity + kGrowth;
    auto *vplots = static_cast<DTCVPLOT *>(std::realloc(work->vplots, capacity * sizeof(DTCVPLOT)));
    if (!vplots)
        return -2;
    std::memset(vplots + work->vplotCapacity, 0, kGrowth * sizeof(DTCVPLOT));
    work->vplots = vplots;
    if (work->rollbackByCopy || work->vplotBackup) {
        auto *backup = static_cast<DTCVPLOT *>(std::realloc(work->vplotBackup, capacity * sizeof(DTCVPLOT)));
        if (!backup)
            return -2;
        std::memset(backup + work->vplotCapacity, 0, kGrowth * sizeof(DTCVPLOT));
        work->vplotBackup = backup;
    }
    work->vplotCapacity = capacity;
    return 0;
}

// Takes the snapshot that RestoreVoronoiInfo returns to. Copy mode duplicates the arrays, while
// log mode just starts a new epoch and empties the log, at a cost that normally does not depend on
// the size of the diagram. There is one snapshot at a time; a new call replaces it.
int32_t StoreVoronoiInfo(DTCWORK *work, DQZWORD lineCount, DQZWORD vplotCount, DQZWORD plotsInserted)
{
    if (!work || !work->savedLineCounts)
        return -1;
    work->savedLineCount = lineCount;
    work->savedVplotCount = vplotCount;
    if (work->rollbackByCopy) {
        if (lineCount && (!work->lineBackup || !work->lines))
            return -1;
        if (vplotCount && (!work->vplotBackup || !work->vplots))
            return -1;
        if (lineCount)
            std::memcpy(work->lineBackup, work->lines, lineCount * sizeof(DTCVLINE));
        if (vplotCount)
            std::memcpy(work->vplotBackup, work->vplots, vplotCount * sizeof(DTCVPLOT));
        for (DQZWORD i = 0; i < plotsInserted; ++i)
            work->savedLineCounts[i] = work->plots[i].lineCount;
        return 0;
    }
    DTCUndoLog *log = work->undo;
    if (!log)
        return -1;
    // Raising the epoch makes old stamps outdated without touching them. When the counter wraps to
    // 0 it would match stamps that were never set, so they are cleared and counting restarts at 1.
    if (++log->epoch == 0) {
        std::fill(log->lineStamp.begin(), log->lineStamp.end(), 0);
        std::fill(log->vplotStamp.begin(), log->vplotStamp.end(), 0);
        std::fill(log->plotStamp.begin(), log->plotStamp.end(), 0);
        log->epoch = 1;
    }
    log->lines.clear();
    log->vplots.clear();
    log->plotCounts.clear();
    log->plotsInserted = plotsInserted;
    return 0;
}

// Puts saved records back and clears those created since. The two count pointers may point at the
// counts inside work itself, as they do in CreateVoronoiLines.
int32_t RestoreVoronoiInfo(DTCWORK *work, DQZWORD *lineCount, DQZWORD *vplotCount, DQZWORD plotsInserted)
{
    if (!work || !lineCount || !vplotCount)
        return -1;
    const DQZWORD savedLines = work->savedLineCount, savedVplots = work->savedVplotCount;
    if (work->rollbackByCopy) {
        if (savedLines)
            std::memcpy(work->lines, work->lineBackup, savedLines * sizeof(DTCVLINE));
        if (savedVplots)
            std::memcpy(work->vplots, work->vplotBackup, savedVplots * sizeof(DTCVPLOT));
        for (DQZWORD i = 0; i < plotsInserted; ++i)
            work->plots[i].lineCount = work->savedLineCounts[i];
    } else {
        DTCUndoLog *log = work->undo;
        // An index occurs at most once per epoch in each list, so the order in which entries are
        // written back does not matter.
        for (auto &entry : log->lines)
            work->lines[entry.first] = entry.second;
        for (auto &entry : log->vplots)
            work->vplots[entry.first] = entry.second;
        for (auto &entry : log->plotCounts)
            work->plots[entry.first].lineCount = entry.second;
        log->lines.clear();
        log->vplots.clear();
        log->plotCounts.clear();
    }
    // Uses the count from before the rollback to find the records to wipe, so it has to run before
    // *lineCount is overwritten.
    if (*lineCount > savedLines)
        std::memset(work->lines + savedLines, 0, (*lineCount - savedLines) * sizeof(DTCVLINE));
    if (*vplotCount > savedVplots)
        std::memset(work->vplots + savedVplots, 0, (*vplotCount - savedVplots) * sizeof(DTCVPLOT));
    *lineCount = savedLines;
    *vplotCount = savedVplots;
    return 0;
}

// Builds the perpendicular bisector of two plots as an unbounded line and appends its index to
// both plots' line lists. Equal plots have no bisector and are refused.
int32_t SetupVoronoiLine(DTCWORK *work, DQZWORD index, DQZWORD plotA, DQZWORD plotB)
{
    if (!work || plotA == plotB)
        return -1;
    // Growing comes before the reference to the line is taken, because the reallocation can move
    // the array.
    while (index >= work->lineCapacity) {
        int32_t status = UpdateVoronoiLineBF(work);
        if (status != 0)
            return status;
    }
    const DTCFPLOT &A = work->plots[plotA];
    const DTCFPLOT &B = work->plots[plotB];
    DTCVLINE &line = dtc::lineForWrite(work, index);
    std::memset(&line, 0, sizeof(line));
    line.index = index;
    line.plotA = plotA;
    line.plotB = plotB;
    // The direction is the vector from A to B turned by a quarter. For A = (0,0) and B = (4,0) it
    // is (0,4), and the sums (4,0) put the midpoint at (2,0). Keeping the sums unhalved keeps them
    // integers.
    line.dx = A.y - B.y;
    line.dy = B.x - A.x;
    line.sumX = A.x + B.x;
    line.sumY = A.y + B.y;
    line.state = DTC_LINE_WHOLE;
    if (index >= work->lineCount)
        work->lineCount = index + 1;
    for (DQZWORD plot : {plotA, plotB}) {
        DTCFPLOT &p = work->plots[plot];
        if (UpdateFeaturePlotBF(&p) != 0)
            return -2;
        // The new line becomes the last entry of the list. Both trace functions rely on this when
        // they leave out the last entry in order not to cross a line with itself.
        p.lines[p.lineCount] = index;
        dtc::setPlotLineCount(work, plot, p.lineCount + 1);
    }
    return 0;
}

// Records a vertex where three lines meet. It does not bound the lines; DecideVoronoiLine does
// that next and expects this vertex to be the one with the highest index.
int32_t SetupVoronoiPlot(DTCWORK *work, DQZWORD lineA, DQZWORD lineB, DQZWORD lineC, DQZWORD index)
{
    if (!work)
        return -1;
    while (index >= work->vplotCapacity) {
        int32_t status = UpdateVoronoiPlotBF(work);
        if (status != 0)
            return status;
    }
    DTCVPLOT &v = dtc::vplotForWrite(work, index);
    v.index = index;
    v.valid = 1;
    v.lines[0] = lineA;
    v.lines[1] = lineB;
    v.lines[2] = lineC;
    if (index >= work->vplotCount)
        work->vplotCount = index + 1;
    for (DQZWORD l : {lineA, lineB, lineC})
        dtc::lineForWrite(work, l).latest = index;
    return 0;
}

// Stores in the new line's scratch the parameter at which it meets the crossed line.
// DecideVoronoiLine uses it as the first bound, so the line must still be unbounded here.
int32_t StickVoronoiLine(DTCWORK *work, DQZWORD newLine, DQZWORD crossedLine)
{
    if (!work)
        return -1;
    const DTCVLINE &r = work->lines[newLine];
    const DTCVLINE &k = work->lines[crossedLine];
    if (r.state != DTC_LINE_WHOLE || parallel(k, r))
        return -1;
    double v = 0;
    crossing(k, r, nullptr, &v, nullptr);
    dtc::lineForWrite(work, newLine).scratch = v;
    return 0;
}

// Finds where the bisector of the new plot and its nearest plot leaves the nearest plot's cell.
// That cell is convex, so there are at most two such crossings. Both outputs stay -1 when there is
// none, and the caller then drops the bisector.
int32_t TraceVoronoiLineFirst(DTCWORK *work, DQZWORD firstLine, DQZSWORD *firstCrossing, DQZSWORD *secondCrossing)
{
    if (!work || !firstCrossing || !secondCrossing)
        return -1;
    *firstCrossing = -1;
    *secondCrossing = -1;
    const DTCVLINE l0 = work->lines[firstLine];
    if (l0.state != DTC_LINE_WHOLE)
        return -1;
    const DTCFPLOT &n = work->plots[l0.plotB];
    if (n.lineCount < 2)
        return -1;
    int found = 0;
    double s[2] = {0, 0};
    DQZWORD k[2] = {kNone, kNone};
    // Stops one short of the end, because the last entry is firstLine itself, appended by
    // SetupVoronoiLine just before.
    for (DQZWORD i = 0; i + 1 < n.lineCount; ++i) {
        const DQZWORD ki = n.lines[i];
        const DTCVLINE &K = work->lines[ki];
        if (isDeleted(K) || parallel(K, l0))
            continue;
        double u = 0, v = 0;
        int64_t vn = 0;
        crossing(K, l0, &u, &v, &vn);
        switch (K.state) {
        case DTC_LINE_WHOLE:
            break;
        case DTC_LINE_UPPER_RAY:
            // The bisector runs exactly through an existing vertex, which would make four lines
            // meet in one point. Returning 0 with both outputs at -1 makes the caller skip this
            // plot instead of stopping the build.
            if (u == K.t1)
                return 0;
            if (u > K.t1)
                continue;
            break;
        case DTC_LINE_LOWER_RAY:
            if (u == K.t2)
                return 0;
            // A lower ray exists for parameters above t2, so a smaller u lies on the part that has
            // been cut away. The upper ray is the mirror case with t1.
            if (u < K.t2)
                continue;
            break;
        case DTC_LINE_SEGMENT:
            if (u == K.t1 || u == K.t2)
                return 0;
            if (u < K.t2 || u > K.t1)
                continue;
            break;
        default:
            return -1;
        }
        // The walk will cut this line here, so its parameter is kept until DecideVoronoiLine picks
        // it up.
        dtc::lineForWrite(work, ki).scratch = u;
        if (vn == 0)
            return -1;
        if (found == 2)
            return -1;
        s[found] = v;
        k[found] = ki;
        ++found;
    }
    DTCVLINE &L = dtc::lineForWrite(work, firstLine);
    if (found == 2) {
        if (s[0] == s[1])
            return -1;
        // t1 is the larger bound and t2 the smaller. The state records which end belongs to the
        // first crossing: with s = {0.5, -2}, t1 is 0.5, t2 is -2 and the state is 0x20011, so the
        // first vertex will become the upper end.
        L.t1 = s[0] > s[1] ? s[0] : s[1];
        L.t2 = s[0] > s[1] ? s[1] : s[0];
        L.state = s[0] > s[1] ? 0x20011 : 0x20012;
        L.scratch = s[0];
        *firstCrossing = static_cast<DQZSWORD>(k[0]);
        *secondCrossing = static_cast<DQZSWORD>(k[1]);
    } else if (found == 1) {
        // With one crossing the bisector is a ray. The sign tells which side of the midpoint was
        // hit, and the midpoint has to stay on the kept part.
        if (s[0] >= 0) {
            L.t1 = s[0];
            L.state = 0x10011;
        } else {
            L.t2 = s[0];
            L.state = 0x10012;
        }
        L.scratch = s[0];
        *firstCrossing = static_cast<DQZSWORD>(k[0]);
    }
    return 0;
}

// Follows the new line through the cell of `plot` and returns the line on which it leaves, or -1
// in *next when it runs to infinity. skipLine is where it entered. A return of -1 means degenerate
// geometry or an unexpected state, and the walk then rolls back.
int32_t TraceVoronoiLineNext(DTCWORK *work, DQZWORD plot, DQZWORD newLine, DQZWORD skipLine, DQZSWORD *next)
{
    if (!work || !next)
        return -1;
    *next = -1;
    const DTCFPLOT &m = work->plots[plot];
    if (m.lineCount < 2)
        return -1;
    const DTCVLINE &r = work->lines[newLine];
    for (DQZWORD i = 0; i + 1 < m.lineCount; ++i) {
        const DQZWORD ki = m.lines[i];
        if (ki == skipLine)
            continue;
        const DTCVLINE &K = work->lines[ki];
        if (isDeleted(K) || parallel(K, r))
            continue;
        double u = 0, v = 0;
        crossing(K, r, &u, &v, nullptr);
        switch (K.state) {
        // States with 0x8000 are lines that lost a vertex earlier in this insertion. Their old
        // bounds t1 and t2 still hold, so they are tested like the unmarked ones.
        case 0x10001:
        case 0x18001:
            if (u == K.t1)
                return -1;
            if (u > K.t1)
                continue;
            break;
        case 0x10002:
        case 0x18002:
            if (u == K.t2)
                return -1;
            if (u < K.t2)
                continue;
            break;
        case 0x20000:
        case 0x28000:
            if (u == K.t1 || u == K.t2)
                return -1;
            if (u < K.t2 || u > K.t1)
                continue;
            break;
        default:
            return -1;
        }
        // Overwrites the entry parameter with the exit parameter. This is possible because
        // DecideVoronoiLine has already turned the entry into a bound.
        dtc::lineForWrite(work, newLine).scratch = v;
        dtc::lineForWrite(work, ki).scratch = u;
        *next = static_cast<DQZSWORD>(ki);
        return 0;
    }
    return 0;
}

// Decides to which side two lines leave a vertex when the direction c of the third is known. The
// three edges must not fit into one half plane. A result of 2 means towards growing parameters, so
// the vertex is the lower end, and 1 means the vertex is the upper end.
int32_t DecideDirection(DQZSWORD adx, DQZSWORD ady, DQZSWORD bdx, DQZSWORD bdy, DQZSWORD cdx, DQZSWORD cdy,
                        DQZSWORD *directionA, DQZSWORD *directionB)
{
    if (!directionA || !directionB)
        return -1;
    // For a = (1,0), b = (0,1), c = (-1,-1) this gives X = 1, Y = 1, Z = -1 and therefore 2 and 2.
    // With a = (-1,0), X and Z change sign and the result is 1 and 2. Y or Z equal to zero leaves
    // no valid choice.
    const int64_t X = int64_t(adx) * bdy - int64_t(ady) * bdx;
    const int64_t Y = int64_t(bdx) * cdy - int64_t(bdy) * cdx;
    const int64_t Z = int64_t(adx) * cdy - int64_t(ady) * cdx;
    if ((X >= 0 && Y > 0 && Z < 0) || (X < 0 && Y < 0 && Z > 0)) {
        *directionA = 2;
        *directionB = 2;
    } else if ((X <= 0 && Y > 0 && Z > 0) || (X > 0 && Y < 0 && Z < 0)) {
        *directionA = 1;
        *directionB = 2;
    } else if ((X >= 0 && Y < 0 && Z > 0) || (X < 0 && Y > 0 && Z < 0)) {
        *directionA = 1;
        *directionB = 1;
    } else if ((X <= 0 && Y < 0 && Z < 0) || (X > 0 && Y > 0 && Z > 0)) {
        *directionA = 2;
        *directionB = 1;
    } else {
        *directionA = -1;
        *directionB = -1;
        return -1;
    }
    return 0;
}

// Attaches the newest vertex to the three lines that meet in it: the previous edge gets its second
// end, the new line its first, and the crossed line is cut. The scratch values of the lines must
// hold their parameters at this vertex. A failure may come after some lines were changed, so the
// caller has to roll back.
int32_t DecideVoronoiLine(DTCWORK *work, DQZWORD newLine, DQZWORD crossedLine, DQZWORD previousLine)
{
    if (!work || work->vplotCount == 0)
        return -1;
    const DQZWORD V = work->vplotCount - 1;
    DTCVLINE &c = dtc::lineForWrite(work, previousLine);
    DQZSWORD sign = 1;
    switch (c.state) {
    case 0x10001:
        // The previous edge already ends at t1, so its exit must lie below it. Anything else would
        // give an empty or reversed segment.
        if (!(c.scratch < c.t1))
            return -1;
        c.t2 = c.scratch;
        c.lower = V;
        c.state = 0x20000;
        sign = 1;
        break;
    case 0x10002:
        if (!(c.scratch > c.t2))
            return -1;
        c.t1 = c.scratch;
        c.upper = V;
        c.state = 0x20000;
        sign = -1;
        break;
    // 0x10 marks the first bisector, whose bounds were set by TraceVoronoiLineFirst. Only the
    // vertex index is missing, so t1 and t2 stay untouched.
    case 0x10011: c.upper = V; sign = -1; break;
    case 0x10012: c.lower = V; sign = 1; break;
    // 0x20032 means the lower vertex is still missing, 0x20031 the upper one, and 0x20010 that
    // both are known. The missing one comes from closing the walk or from a second walk.
    case 0x20011: c.upper = V; c.state = 0x20032; sign = -1; break;
    case 0x20012: c.lower = V; c.state = 0x20031; sign = 1; break;
    case 0x20031: c.upper = V; c.state = 0x20010; sign = -1; break;
    case 0x20032: c.lower = V; c.state = 0x20010; sign = 1; break;
    default:
        return -1;
    }
    // Makes the direction point from the vertex along the kept part of the previous edge: reversed
    // when the vertex is its upper end.
    const DQZSWORD cdx = sign * c.dx, cdy = sign * c.dy;
    DQZSWORD dirA = 0, dirB = 0;
    {
        const DTCVLINE &a = work->lines[newLine];
        const DTCVLINE &b = work->lines[crossedLine];
        if (DecideDirection(a.dx, a.dy, b.dx, b.dy, cdx, cdy, &dirA, &dirB) != 0)
            return -1;
    }
    DTCVLINE &a = dtc::lineForWrite(work, newLine);
    switch (a.state) {
    case 0:
        if (dirA == 1) {
            a.t1 = a.scratch;
            a.upper = V;
            a.state = 0x10001;
        } else {
            a.t2 = a.scratch;
            a.lower = V;
            a.state = 0x10002;
        }
        break;
    // The walk has returned to the first bisector, which now gets its missing vertex. A bisector
    // with a single crossing cannot close a cell and falls through to the error.
    case 0x20031: a.upper = V; a.state = 0x20010; break;
    case 0x20032: a.lower = V; a.state = 0x20010; break;
    default:
        return -1;
    }
    DTCVLINE &b = dtc::lineForWrite(work, crossedLine);
    auto setUpper = [&]() { b.t1 = b.scratch; b.upper = V; };
    auto setLower = [&]() { b.t2 = b.scratch; b.lower = V; };
    switch (b.state) {
    case 0:
        if (dirB == 1) { setUpper(); b.state = 0x10001; }
        else { setLower(); b.state = 0x10002; }
        break;
    case 0x10001:
        if (dirB == 1) {
            // The old end lies inside the new cell. Its index has to be read before setUpper
            // replaces it. deleteVplot then also marks this line, but its new end is valid, so
            // DeleteVoronoiLine removes the mark again.
            DQZWORD old = b.upper;
            setUpper();
            deleteVplot(work, old);
        } else {
            // The cut is on the open side of the ray, so no vertex is lost and the ray becomes a
            // segment.
            setLower();
            b.state = 0x20000;
        }
        break;
    case 0x10002:
        if (dirB == 1) {
            setUpper();
            b.state = 0x20000;
        } else {
            DQZWORD old = b.lower;
            setLower();
            deleteVplot(work, old);
        }
        break;
    case 0x20000:
        if (dirB == 1) {
            DQZWORD old = b.upper;
            setUpper();
            deleteVplot(work, old);
        } else {
            DQZWORD old = b.lower;
            setLower();
            deleteVplot(work, old);
        }
        break;
    case 0x18001:
        // A marked line may be cut only at the end whose vertex has already been deleted. Cutting
        // elsewhere contradicts the earlier steps of the walk.
        if (dirB != 1 || work->vplots[b.upper].valid)
            return -1;
        setUpper();
        break;
    case 0x18002:
        if (dirB != 2 || work->vplots[b.lower].valid)
            return -1;
        setLower();
        break;
    case 0x28000:
        if (dirB == 1) {
            if (work->vplots[b.upper].valid)
                return -1;
            setUpper();
        } else {
            if (work->vplots[b.lower].valid)
                return -1;
            setLower();
        }
        break;
    default:
        return -1;
    }
    return 0;
}

// Spreads deletion along segments that lie wholly inside the new cell. The walk replaced neither
// of their ends, so when one vertex is gone the other has to go too.
int32_t DeleteVoronoiPlot(DTCWORK *work, DQZWORD lineCount)
{
    if (!work)
        return -1;
    for (DQZWORD i = 0; i < lineCount; ++i) {
        const DTCVLINE &line = work->lines[i];
        if (line.state != 0x28000)
            continue;
        const bool up = work->vplots[line.upper].valid != 0, low = work->vplots[line.lower].valid != 0;
        // This marks further lines, and those with a higher index are still reached in the same
        // pass.
        if (up != low)
            deleteVplot(work, up ? line.upper : line.lower);
    }
    return 0;
}

// Settles the marked lines once the vertices are final. Deleted lines keep their index and their
// place in the plots' lists, where the traces skip them.
int32_t DeleteVoronoiLine(DTCWORK *work, DQZWORD lineCount)
{
    if (!work)
        return -1;
    for (DQZWORD i = 0; i < lineCount; ++i) {
        const DTCVLINE &line = work->lines[i];
        switch (line.state) {
        case 0x18001:
            dtc::lineForWrite(work, i).state = work->vplots[line.upper].valid ? 0x10001 : DTC_LINE_DELETED;
            break;
        case 0x18002:
            dtc::lineForWrite(work, i).state = work->vplots[line.lower].valid ? 0x10002 : DTC_LINE_DELETED;
            break;
        case 0x28000: {
            const bool up = work->vplots[line.upper].valid != 0, low = work->vplots[line.lower].valid != 0;
            // A segment with just one valid end has no consistent meaning, so the error makes the
            // caller roll the insertion back.
            if (up != low)
                return -1;
            dtc::lineForWrite(work, i).state = up ? 0x20000 : DTC_LINE_DELETED;
            break;
        }
        default:
            break;
        }
    }
    return 0;
}

}  // extern "C"

namespace {

// One walk around the new plot's cell, from the crossing K with neighbour `current`.
WalkResult walkCell(DTCWORK *work, DQZWORD P, DQZWORD N, DQZWORD L0, DQZWORD K, DQZWORD current, DQZWORD previous)
{
    // Each round handles one vertex of the new cell: K is crossed into the neighbour M, the
    // bisector of P and M starts there, and its exit from M's cell gives the next K.
    for (;;) {
        const DTCVLINE &k = work->lines[K];
        // Read before SetupVoronoiLine, which can move the line array and leave k dangling.
        const DQZWORD M = k.plotA == current ? k.plotB : k.plotA;
        DQZWORD r = L0;
        if (M != N) {
            r = work->lineCount;
            if (SetupVoronoiLine(work, r, P, M) != 0)
                return kFatal;
            if (StickVoronoiLine(work, r, K) != 0)
                return kRollback;
        }
        // Must precede DecideVoronoiLine, which takes the last vertex as the one to attach.
        if (SetupVoronoiPlot(work, r, K, previous, work->vplotCount) != 0)
            return kFatal;
        if (DecideVoronoiLine(work, r, K, previous) != 0)
            return kRollback;
        if (r == L0)
            return kClosed;
        DQZSWORD next = -1;
        if (TraceVoronoiLineNext(work, M, r, K, &next) != 0)
            return kRollback;
        if (next < 0)
            return kOpen;
        current = M;
        previous = r;
        K = static_cast<DQZWORD>(next);
    }
}

}  // namespace

// Inserts the new plots one by one, each against a snapshot taken just before it. A rolled-back
// plot does not end the build, whereas a return of -1 leaves the current insertion as it stands
// and the plot counters unchanged.
extern "C" int32_t CreateVoronoiLines(DTCWORK *work, DQZWORD *progress)
{
    (void)progress;
    if (!work || !work->plots)
        return -1;
    const DQZWORD b = work->plotsInDiagram, n = work->newPlots;
    const DQZWORD total = b + n;
    if (total < 3)
        return -1;
    DQZWORD first = b;
    if (b == 0) {
        // The first two plots need no walk: their bisector, unbounded, is the whole diagram.
        if (work->lineCount != 0 || work->vplotCount != 0)
            return -1;
        if (SetupVoronoiLine(work, 0, 0, 1) != 0)
            return -1;
        first = 2;
    }
    for (DQZWORD P = first; P < total; ++P) {
        if (StoreVoronoiInfo(work, work->lineCount, work->vplotCount, P) != 0)
            return -1;
        DQZWORD N = P;
        if (SearchNearestPoint(work, &N) != 0)
            return -1;
        const DQZWORD L0 = work->lineCount;
        if (SetupVoronoiLine(work, L0, P, N) != 0)
            return -1;
        DQZSWORD k1 = -1, k2 = -1;
        if (TraceVoronoiLineFirst(work, L0, &k1, &k2) != 0)
            return -1;
        // Nothing was crossed, for instance because the lines around N are parallel to L0, or L0
        // hit a vertex. No other line was cut, so deleting L0 is enough.
        if (k1 < 0) {
            dtc::lineForWrite(work, L0).state = DTC_LINE_DELETED;
            continue;
        }
        WalkResult result = walkCell(work, P, N, L0, static_cast<DQZWORD>(k1), N, L0);
        // An open cell has two arms. The first walk followed one, and the second crossing of L0
        // starts the other.
        if (result == kOpen && k2 >= 0)
            result = walkCell(work, P, N, L0, static_cast<DQZWORD>(k2), N, L0);
        if (result == kFatal)
            return -1;
        if (result != kRollback) {
            // Drops the first-bisector bit, so that 0x20010 becomes 0x20000 and 0x10011 becomes
            // 0x10001, the states that later insertions understand.
            dtc::lineForWrite(work, L0).state &= ~DQZWORD(0x10);
            if (DeleteVoronoiPlot(work, work->lineCount) != 0 || DeleteVoronoiLine(work, work->lineCount) != 0)
                result = kRollback;
        }
        if (result == kRollback) {
            if (RestoreVoronoiInfo(work, &work->lineCount, &work->vplotCount, P) != 0)
                return -1;
        }
    }
    work->plotsInDiagram = total;
    work->newPlots = 0;
    return 0;
}

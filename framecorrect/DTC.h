// Delaunay triangulation through an incrementally built Voronoi diagram. Points are
// placed as plots in quarter pixels, inserted one at a time (a failed insertion is
// rolled back and the plot left out), and the triangles, edges and clipped lines are
// read off the diagram.
#pragma once

#include "framecorrect/DQZLib.h"

extern "C" {

typedef struct DTCFPLOT {
    DQZWORD source, cell, number;
    DQZSWORD x, y;
    DQZWORD lineCapacity, lineCount;
    DQZWORD *lines;
} DTCFPLOT;

typedef struct DTCFIELD {
    DQZWORD index, column, row, capacity, count;
    DQZWORD *plots;
} DTCFIELD;

typedef struct DTCVLINE {
    DQZWORD index, plotA, plotB;
    DQZSWORD dx, dy, sumX, sumY;
    DQZWORD state, upper, lower, latest;
    double t1, t2, scratch;
} DTCVLINE;

typedef struct DTCVPLOT {
    DQZWORD index, valid, lines[3];
} DTCVPLOT;

struct DTCUndoLog;

typedef struct DTCWORK {
    DQZWORD tag;
    DQZWORD flags;
    DQZWORD width, height;
    DQZWORD plotsInDiagram, newPlots;
    DQZWORD vplotCapacity, lineCapacity;
    DQZWORD vplotCount, lineCount;
    DTCFPLOT *plots;
    DQZWORD *savedLineCounts;
    DTCVPLOT *vplots;
    DTCVPLOT *vplotBackup;
    DTCVLINE *lines;
    DTCVLINE *lineBackup;
    DQZWORD savedLineCount, savedVplotCount;
    DQZWORD triangleCount, edgeCount;
    DQZWORD *triangles;
    DQZWORD gridColumns, gridRows;
    DTCFIELD *cells;
    // Rollback by a log of the records an insertion changed instead of a copy of all of
    // them; the copy remains selectable so the two can be checked against each other.
    DTCUndoLog *undo;
    DQZWORD rollbackByCopy;
} DTCWORK;

constexpr DQZWORD DTC_LINE_WHOLE = 0;
constexpr DQZWORD DTC_LINE_UPPER_RAY = 0x10001;
constexpr DQZWORD DTC_LINE_LOWER_RAY = 0x10002;
constexpr DQZWORD DTC_LINE_SEGMENT = 0x20000;
constexpr DQZWORD DTC_LINE_MARK = 0x8000;
constexpr DQZWORD DTC_LINE_DELETED = 0x80000000u;

int32_t DTCInit(DQZWORD *handle, DQZWORD width, DQZWORD height, DQZWORD *progress);
int32_t DTCCalc(DQZWORD *handle, const DQZPOINT *points, DQZWORD count, DQZWORD mode, DQZWORD *progress);
int32_t DTCExec(DQZWORD *handle, void *output, DQZWORD size, DQZWORD type, DQZWORD *progress);
int32_t DTCFree(DQZWORD *handle, DQZWORD *progress);

int32_t SetupFeaturePlots(DTCWORK *work, const DQZPOINT *points, DQZWORD count, DQZWORD mode);
int32_t SetupCornersPlots(DTCFPLOT *plots, DQZWORD count);
int32_t CreateFieldData(DTCWORK *work);
int32_t UpdateFieldData(DTCWORK *work, DQZWORD plot, DQZWORD x, DQZWORD y, DQZWORD *cell);
int32_t SearchNearestPoint(DTCWORK *work, DQZWORD *plot);
int32_t DelaunayTriangulation(DTCWORK *work);
int32_t AnchorVoronoiLine(DTCWORK *work, DQZSWORD *output);
int32_t UpdateFeaturePlotBF(DTCFPLOT *plot);
int32_t DTCZeroMemory(void *address, DQZWORD size);
int32_t DTCCopyMemory(const void *source, void *destination, DQZWORD size);

int32_t CreateVoronoiLines(DTCWORK *work, DQZWORD *progress);
int32_t StoreVoronoiInfo(DTCWORK *work, DQZWORD lineCount, DQZWORD vplotCount, DQZWORD plotsInserted);
int32_t RestoreVoronoiInfo(DTCWORK *work, DQZWORD *lineCount, DQZWORD *vplotCount, DQZWORD plotsInserted);
int32_t SetupVoronoiLine(DTCWORK *work, DQZWORD index, DQZWORD plotA, DQZWORD plotB);
int32_t SetupVoronoiPlot(DTCWORK *work, DQZWORD lineA, DQZWORD lineB, DQZWORD lineC, DQZWORD index);
int32_t StickVoronoiLine(DTCWORK *work, DQZWORD newLine, DQZWORD crossedLine);
int32_t TraceVoronoiLineFirst(DTCWORK *work, DQZWORD firstLine, DQZSWORD *firstCrossing, DQZSWORD *secondCrossing);
int32_t TraceVoronoiLineNext(DTCWORK *work, DQZWORD plot, DQZWORD newLine, DQZWORD skipLine, DQZSWORD *next);
int32_t DecideDirection(DQZSWORD adx, DQZSWORD ady, DQZSWORD bdx, DQZSWORD bdy, DQZSWORD cdx, DQZSWORD cdy,
                        DQZSWORD *directionA, DQZSWORD *directionB);
int32_t DecideVoronoiLine(DTCWORK *work, DQZWORD newLine, DQZWORD crossedLine, DQZWORD previousLine);
int32_t DeleteVoronoiPlot(DTCWORK *work, DQZWORD lineCount);
int32_t DeleteVoronoiLine(DTCWORK *work, DQZWORD lineCount);
int32_t UpdateVoronoiLineBF(DTCWORK *work);
int32_t UpdateVoronoiPlotBF(DTCWORK *work);

// Test hook: 1 selects the rollback by full copies, 0 the change log (default).
int32_t DTCSetRollbackByCopy(DQZWORD *handle, DQZWORD byCopy);

}  // extern "C"

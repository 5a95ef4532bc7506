// Change log behind the rollback of one Voronoi insertion: the first change of every
// record that existed at the snapshot stores its old value, so a rollback restores
// exactly what a full copy of the arrays would have restored.
#pragma once

#include "framecorrect/DTC.h"

#include <cstdint>
#include <vector>

struct DTCUndoLog {
    std::vector<std::pair<DQZWORD, DTCVLINE>> lines;
    std::vector<std::pair<DQZWORD, DTCVPLOT>> vplots;
    std::vector<std::pair<DQZWORD, DQZWORD>> plotCounts;
    std::vector<uint32_t> lineStamp, vplotStamp, plotStamp;
    uint32_t epoch = 0;
    DQZWORD plotsInserted = 0;
};

namespace dtc {

constexpr DQZWORD kTag = 0x4454434C;  // 'DTCL'

DTCWORK *blockOf(DQZWORD *handle);
// Writable access to a line, a Voronoi plot or a plot's line count during an insertion.
DTCVLINE &lineForWrite(DTCWORK *work, DQZWORD index);
DTCVPLOT &vplotForWrite(DTCWORK *work, DQZWORD index);
void setPlotLineCount(DTCWORK *work, DQZWORD plot, DQZWORD count);

}  // namespace dtc

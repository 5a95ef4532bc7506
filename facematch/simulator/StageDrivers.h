// Host-side drivers of the device's pipeline stages: they run a block and move data
// between the device memories and the transfer buffers.
#pragma once

#include <cstdint>
#include <vector>

// Runs the Sculp input block over the input image memory; the emitted words go to the
// Sculp output buffer. Returns their number.
int KTR_runSculpInputStage();
// Runs the convolution network (on the group counter's first group) and writes group g's
// read-out words to the BrownSculp output buffer. Returns their number.
int KTR_runBrownSculpStage();
void KTR_resetBrownSculpStage();
struct KTR_StateIO;
void KTR_ioBrownSculpStage(KTR_StateIO& io);
// Stage A: the Sculp output goes to the alignment slot's work buffer; later kicks leave a
// layer group's response maps in work memory 0.
void KTR_runSculpStageToSlot();
void KTR_runBrownSculpStageToWork0();
// Stage B: warps and codes the face in the remembered work buffer into work memory 1.
void KTR_runRavvStage(uint32_t workBuffer);
// Patch feeder and read-back of stages B' and C'.
void KTR_resetPatchFeeder();
void KTR_feedPatch();
void KTR_readBackPatch();
// Data memory of the convolution engine (the Sculp block writes the source layer there).
uint32_t* KTR_brownSculpDataMemory();

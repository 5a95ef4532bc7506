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
// Data memory of the convolution engine (the Sculp block writes the source layer there).
uint32_t* KTR_brownSculpDataMemory();

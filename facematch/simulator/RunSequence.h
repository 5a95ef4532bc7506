// The device's two programs: processor 0 aligns the face and publishes the alignment
// record; processor 1 warps and codes the face, streams its patches through the Grayl
// block and turns the results into the feature or the similarity scores.
#pragma once

int KTR_alignmentMain(int argc, const char* const* argv);
int KTR_featureMain(int argc, const char* const* argv);

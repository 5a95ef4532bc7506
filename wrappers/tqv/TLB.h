// The engine object through which bitmaps reach the photo-correction engine. It is itself
// a 16-bit working image with its lookup table, holds the engine handle of its runs, and
// turns every failure of a run into a result code: each operation answers false and
// leaves the code in lastResult (the engine's TLBException result, or the code of kind 11
// for anything else). Nothing is thrown out of an operation.
//
// A run goes: SensingForLayout on the caller's 8-bit bitmap (which leaves the sensing
// result in the parameter record), then ExecFinal, which corrects a copy of the bitmap at
// 16 bits and writes it into the destination bitmap. The engine handle is closed and opened
// again at every reset, so each run starts from a fresh engine state.
#pragma once

#include "wrappers/tqv/TLBImages.h"

#include "platform/tqv/TlbRecords.h"

#include <cstdint>

class TLB : public TLBImagesRAW8_8 {
public:
    static constexpr int32_t kSensingWorkValue = 240;

    // All fields cleared, without an engine handle. Setting up the lookup table may throw
    // TLBException (memory, or an engine that cannot be loaded).
    TLB() = default;
    ~TLB() override;

    // Lends the bitmap to the engine (as an Adobe RGB view when the record says so).
    bool SetImage(TLBParam* record, const TLBImagesRGBA8_0* image);
    // Analyses the image set last.
    bool Exec(TLBParam* record);
    // Reset, set the image, the switches of a layout sensing run, analyse, reset again.
    bool SensingForLayout(TLBParam* record, const TLBImagesRGBA8_0* image);
    // Corrects the source into the destination (same size and stride) through a working
    // copy, detecting faces when the record asks for it.
    bool ExecFinal(TLBParam* record, const TLBImagesRGBA8_0* source, TLBImagesRGBA8_0* destination);
    // The faces ExecFinal finds for the source, for a caller that throws the corrected
    // pixels away: with the same checks and results, but an sRGB source needs neither the
    // working copy nor the correction (an Adobe RGB one still goes through the copy, whose
    // colours change).
    bool ExecFinalFaces(TLBParam* record, const TLBImagesRGBA8_0* source);
    // Drops the own image, closes the handle and opens a new one; false when none could be
    // had (lastResult then holds the code of kind 11).
    bool Reset();

    TLBHandle handle = nullptr;
    int32_t workValue = 0;
    int32_t imageSetFlag = 0;
    uint32_t engineField1 = 0;
    uint32_t engineField2 = 0;
    uint32_t lastResult = TLB_RESULT_OK;

private:
    template <typename Body>
    bool guarded(Body&& body);
};

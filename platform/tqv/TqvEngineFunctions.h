// The photo engine's functions as one table, which the engine library hands out by a C entry
// point. The photo-correction wrappers load the engine (and OpenCV, the layout engine's
// libraries and the face networks with it) at their first call instead of linking it, so
// that a program that links the wrappers without sensing or correcting a picture, the
// application's start among them, does not load them.
#pragma once

#include "platform/tqv/RVN.h"
#include "platform/tqv/TlbEngine.h"

// X(name) for every plain engine function the table holds under its own name.
#define LUMENO_TQV_ENGINE_FUNCTIONS(X)                                                                               \
    X(TLB_FaceDetectorReady) X(TLB_SetCallingThreadOnly) X(TLB_SetCallingThreadStop)       \
    X(TLB_ParamInit) X(TLB_ParamExit) X(TLB_Init) X(TLB_Exit) X(TLB_CheckDeviceType)       \
    X(TLB_SetExifReset) X(TLB_SetExifVersion) X(TLB_SetExifExpTime) X(TLB_SetExifFlash) X(TLB_SetExifExpMode)       \
    X(TLB_SetExifWBMode) X(TLB_SetExifSceneCaptureType) X(TLB_SetExifCustomRendered) X(TLB_SetExifISOSpeedRatings)  \
    X(TLB_SetExifFileSource) X(TLB_SetExifColorSpace) X(TLB_SetExifGamma) X(TLB_SetExifOrientation)                 \
    X(TLB_SetExifWhitePoint) X(TLB_SetExifPrimaryChroma) X(TLB_SetExifYCbCrCoef) X(TLB_IsAdobeRGB)                  \
    X(TLB_AutoMendraOn) X(TLB_SensingForLayoutOn) X(TLB_AutoBackLightOn) X(TLB_FaceDetectOn) X(TLB_Exec)            \
    X(TLB_ExecFinal) X(TLB_ExecFinalFaces) X(TLB_GetSizeOfSensingParamForLayout) X(TLB_GetSensingParamForLayout)    \
    X(TLB_GetFacePosNum) X(TLB_GetFacePos) X(QBAlloc) X(QBFree) X(QBFacePosition_JudgeFacePosOverlap)

// X(name) for every member function of the layout engine, held as RVN_<name>.
#define LUMENO_TQV_LAYOUT_FUNCTIONS(X)                                                                               \
    X(Init) X(RemoveAllImageInfo) X(AppendImageInfo) X(SetLayoutTemplate) X(SetLayoutOption) X(StartLayout)         \
    X(GetLayoutedXMLSize) X(GetLayoutedXML) X(GetErrorCode)

namespace tqv {

struct EngineFunctions {
#define LUMENO_TQV_ENGINE_POINTER(name) decltype(&::name) name = nullptr;
    LUMENO_TQV_ENGINE_FUNCTIONS(LUMENO_TQV_ENGINE_POINTER)
#undef LUMENO_TQV_ENGINE_POINTER
    // TLB_SetImageToTLB for each image record it takes.
    bool (*TLB_SetImageToTLB_sRGBA8)(const TLBImageRecordsRGBA8*, TLB*, TLBParam*) = nullptr;
    bool (*TLB_SetImageToTLB_aRAW8)(const TLBImageRecordaRAW8*, TLB*, TLBParam*) = nullptr;

    // A layout engine object made and destroyed by the engine's library; RVN_New throws what
    // the constructor throws.
    RVN* (*RVN_New)() = nullptr;
    void (*RVN_Delete)(RVN*) = nullptr;
#define LUMENO_TQV_LAYOUT_POINTER(name) decltype(&RVN::name) RVN_##name = nullptr;
    LUMENO_TQV_LAYOUT_FUNCTIONS(LUMENO_TQV_LAYOUT_POINTER)
#undef LUMENO_TQV_LAYOUT_POINTER
};

// The library file and the entry point that answers the table.
constexpr const char* kEngineLibraryName = "libLumenoPlatformTqv.so";
constexpr const char* kEngineEntryPoint = "lumenoTqvEngineFunctions";

} // namespace tqv

extern "C" const tqv::EngineFunctions* lumenoTqvEngineFunctions();

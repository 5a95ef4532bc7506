// The photo-correction and face-sensing engine: parameter and engine handles, EXIF set-up,
// image hand-over, the sensing run, the final correction with face detection, results,
// buffers and face helpers.
//
// A run goes: TLB_ParamInit, TLB_CheckDeviceType, TLB_SetExifReset and the EXIF setters;
// TLB_Init for the caller's engine object; TLB_SetImageToTLB; the switches; TLB_Exec, which
// analyses the 8-bit image (and, with sensing for layout on, makes the sensing blob kept in
// the parameter record, with the picture's faces when face detection was switched on before
// it); TLB_FaceDetectOn and TLB_ExecFinal, which corrects a 16-bit image in place and, with
// face detection on, senses its faces; then the getters.
//
// Set-up functions and getters answer false on failure and put a TLB_RESULT_ code into the
// record's error field. The run functions (TLB_SetImageToTLB, TLB_Exec, TLB_ExecFinal) and
// QBAlloc throw TLBException and nothing else. Different records and engine objects may be
// used on different threads at once; one record or engine object belongs to one thread.
#pragma once

#include "platform/tqv/TlbRecords.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// --- readiness -------------------------------------------------------------------------
// Whether face detection can run (its cascade files and the detector's weights are there):
// true, or false with the reason as NUL-terminated text cut to `size` bytes. A detector that
// was missing is looked for again at each call.
bool TLB_FaceDetectorReady(char* reason, int32_t size);

// Whether the runs made on the calling thread from now on keep their work on it (true) or
// share it out among the engine's threads (false, the default). The results are the same. A
// caller that runs pictures side by side on threads of its own keeps each run on its thread.
void TLB_SetCallingThreadOnly(bool only);
// A word that, once true, makes the runs on the calling thread give up at their next step
// (they fail as a run that cannot finish does); null for none, the default.
void TLB_SetCallingThreadStop(const std::atomic<bool>* stop);

// --- handles ---------------------------------------------------------------------------
// A new parameter handle with every parameter at its reset state and no results; clears the
// record's error. Null, with the error set, when memory runs out or the record is missing.
TLBParamHandle TLB_ParamInit(TLBParam* record);
void TLB_ParamExit(TLBParamHandle handle);
// A fresh run state for the engine object, replacing any the object had; null for none.
TLBHandle TLB_Init(TLB* engine);
void TLB_Exit(TLBHandle handle);

// --- set-up ----------------------------------------------------------------------------
// The output the correction aims at: device type 1 (screen and photo printing) with
// variant 0 is the one the engine knows.
bool TLB_CheckDeviceType(TLBParam* record, int32_t deviceType, int32_t variant);
// Forgets every EXIF value given so far.
bool TLB_SetExifReset(TLBParam* record);
bool TLB_SetExifVersion(TLBParam* record, int32_t version);    // "0230" given as 230
bool TLB_SetExifExpTime(TLBParam* record, stTlbRational exposureTime);
bool TLB_SetExifFlash(TLBParam* record, int32_t flash);
bool TLB_SetExifExpMode(TLBParam* record, int32_t exposureMode);
bool TLB_SetExifWBMode(TLBParam* record, int32_t whiteBalance); // 1 manual: no white balance
bool TLB_SetExifSceneCaptureType(TLBParam* record, int32_t sceneType);
bool TLB_SetExifCustomRendered(TLBParam* record, int32_t customRendered);
bool TLB_SetExifISOSpeedRatings(TLBParam* record, int32_t iso);
bool TLB_SetExifFileSource(TLBParam* record, int32_t fileSource);
bool TLB_SetExifColorSpace(TLBParam* record, int32_t colourSpace);
bool TLB_SetExifGamma(TLBParam* record, stTlbRational gamma);
bool TLB_SetExifOrientation(TLBParam* record, int32_t orientation); // 1 to 8; faces are sought upright
bool TLB_SetExifWhitePoint(TLBParam* record, const stTlbRational* values, int32_t count);
bool TLB_SetExifPrimaryChroma(TLBParam* record, const stTlbRational* values, int32_t count);
bool TLB_SetExifYCbCrCoef(TLBParam* record, const stTlbRational* values, int32_t count);

// 1 when the EXIF primary chromaticities are those of Adobe RGB (the colour-space tag does
// not tell: sRGB and uncalibrated files alike are handed over as 1); else 0.
int32_t TLB_IsAdobeRGB(TLBParam* record);

// --- image -----------------------------------------------------------------------------
// Lends the image to the engine object's run state (no copy: the buffer must live until the
// run ends). Sides from 32 to 50,000 pixels, at most 2,147,483,647 bytes.
bool TLB_SetImageToTLB(const TLBImageRecordsRGBA8* image, TLB* engine, TLBParam* record);
bool TLB_SetImageToTLB(const TLBImageRecordaRAW8* image, TLB* engine, TLBParam* record);

// --- switches --------------------------------------------------------------------------
// Automatic correction: levels, white balance, brightness and contrast. `vivid` adds a
// little saturation, `keepWhiteBalance` leaves the colour balance alone, `strength` is 0 to
// 100 percent of the correction the analysis asks for, or -1 for the engine's own choice.
bool TLB_AutoMendraOn(TLBParam* record, bool enable, bool vivid, bool keepWhiteBalance, int32_t strength);
bool TLB_SensingForLayoutOn(TLBParam* record);
// Backlight correction: 0 off, 1 normal, 2 strong.
bool TLB_AutoBackLightOn(TLBParam* record, int32_t level);
bool TLB_FaceDetectOn(TLBParam* record);

// --- runs ------------------------------------------------------------------------------
// Analyses the image lent by TLB_SetImageToTLB and keeps the results in the record. Faces
// are sought only with sensing for layout and face detection both on.
bool TLB_Exec(TLBParam* record, TLB* engine);
// Corrects the 16-bit image in place (values 0 to 65280) as the switches say and senses its
// faces when face detection is on. The engine object needs a run state (TLB_Init), no
// image of its own. When the image is the one the record's last TLB_Exec analysed (told by
// a sample of its pixels), that analysis and its faces are used instead of a second search.
bool TLB_ExecFinal(TLBParam* record, TLB* engine, TLBImageRecordsRAW16* image);
// The faces TLB_ExecFinal would report for the 16-bit working copy of this 8-bit sRGB
// bitmap (its bytes times 256), for a caller that has no use for the corrected pixels:
// neither the copy nor the correction is made.
bool TLB_ExecFinalFaces(TLBParam* record, TLB* engine, const TLBImageRecordsRGBA8* image);

// --- results ---------------------------------------------------------------------------
// Size of the sensing-for-layout blob, the same for every image (format 0, the current
// one); 0 for any other format.
uint32_t TLB_GetSizeOfSensingParamForLayout(int32_t format);
// Copies the blob of the last sensing run into the buffer, which holds at least that size.
bool TLB_GetSensingParamForLayout(TLBParam* record, void* buffer);
// The faces of the last TLB_ExecFinal with face detection on, left to right as the picture
// is shown; TLB_GetFacePos copies at most `length` of them.
int32_t TLB_GetFacePosNum(TLBParam* record);
bool TLB_GetFacePos(TLBParam* record, TLBFacePosition* faces, int32_t length);

// --- buffers and face helpers ----------------------------------------------------------
// A block of `bytes` bytes (at most 2,147,483,647). Throws kind 3 for 0 bytes, 9 above the
// cap, 11 when memory runs out. QBFree takes such a block or null. Blocks of a working
// image's size are kept a short while for the next picture (BlockCache.h): a block comes
// back with what its last user left in it.
void* QBAlloc(size_t bytes);
void QBFree(void* block);
// Multiplies x and y of every set point (not (-1, -1)) by the factors, rounding to the
// nearest integer. False for a null face or a factor that is not finite and positive.
bool QBFacePosition_MultiplyXY(TLBFacePosition* face, double xFactor, double yFactor);
// True when the two faces are taken for the same face: their quadrangles (as convex areas)
// share at least a third of their union (intersection x 3 >= union). A face whose
// quadrangle has no area overlaps nothing.
bool QBFacePosition_JudgeFacePosOverlap(const TLBFacePosition* newFace, const TLBFacePosition* oldFace);

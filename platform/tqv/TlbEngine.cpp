/*
 * Runs the picture analysis behind a C-style interface of records and handles. Set-up calls store
 * options in the ParamState found through a record's handle; TLB_Exec analyses the picture given
 * to the engine and keeps faces, statistics and, if asked for, the layout blob in that state. A
 * final run reuses this analysis if its picture still matches, otherwise analyses afresh, and
 * leaves the faces to be fetched. Set-up and query calls report failure by their return value,
 * mostly with a code in the record, while image and run calls throw TLBException. An error left in
 * the record makes later image and run calls on it fail.
 */
#include "platform/tqv/TlbEngine.h"

#include "platform/tqv/BlockCache.h"
#include "platform/tqv/CallingThread.h"
#include "platform/tqv/CascadePool.h"
#include "platform/tqv/EngineRegistry.h"
#include "platform/tqv/FaceSensor.h"
#include "platform/tqv/LayoutSensing.h"
#include "platform/tqv/ToneCorrection.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using tqv::EngineRegistry;
using tqv::ParamState;

namespace {

constexpr int kMinSide = 32;
constexpr int kMaxSide = 50000;
// The largest signed 32-bit number; used both for a picture's stride times height and for one
// block from QBAlloc.
constexpr double kMaxBytes = 2147483647.0;
// The face search works on about a megapixel, the statistics on about 0.3.
constexpr double kFacePixels = 1.0e6;
constexpr double kAnalysisPixels = 0.3e6;

[[noreturn]] void fail(TLBEx_t kind)
{
    throw TLBException(kind);
}

// Every failure inside a run leaves as a TLBException.
template <typename F>
auto guarded(F&& body) -> decltype(body())
{
    // A TLBException passes unchanged so that the caller still sees its kind; anything else, such
    // as std::bad_alloc or an OpenCV exception, becomes TLBEx_Other.
    try {
        return body();
    } catch (const TLBException&) {
        throw;
    } catch (...) {
        fail(TLBEx_Other);
    }
}

// The shared pointer keeps the state alive until the calling function is done with it, even if the
// handle is closed meanwhile. A null record gives a null state.
std::shared_ptr<ParamState> stateOf(TLBParam* record)
{
    return record ? EngineRegistry::param(record->handle) : nullptr;
}

// A set-up call: false with the record's error set when the record has no live handle.
template <typename F>
bool setUp(TLBParam* record, F&& body)
{
    auto state = stateOf(record);
    if (!state) {
        if (record)
            record->error = TLB_RESULT_BAD_ARGUMENT;
        return false;
    }
    try {
        // The body returns false for a value out of range, before it has stored anything. Success
        // does not clear an error left by an earlier call, so a caller may make all its set-up
        // calls and find the failure at the run.
        if (body(*state))
            return true;
        record->error = TLB_RESULT_BAD_ARGUMENT;
    } catch (...) {
        record->error = TLB_RESULT_OTHER;
    }
    return false;
}

// Gate of the image and run calls: a single failed set-up call is enough to make them throw here.
// In this code TLB_ParamInit is what puts the error back to TLB_RESULT_OK.
std::shared_ptr<ParamState> runState(TLBParam* record)
{
    auto state = stateOf(record);
    if (!state || record->error != TLB_RESULT_OK)
        fail(TLBEx_BadArgument);
    return state;
}

// The upper limit is tested first, so a picture of 60000 x 10 counts as too large, not too small.
// Callers run this before multiplying width by bytes per pixel, which keeps that product small
// enough for an int.
void checkSides(int width, int height)
{
    if (std::max(width, height) > kMaxSide)
        fail(TLBEx_TooLarge);
    if (std::min(width, height) < kMinSide)
        fail(TLBEx_TooSmall);
}

// Computed in double because the int product could overflow; the absolute value allows for
// negative strides. With a stride of 400,000 bytes a height of 5,368 passes and 5,369 fails.
void checkBytes(int32_t stride, int height)
{
    if (std::fabs(static_cast<double>(stride)) * height > kMaxBytes)
        fail(TLBEx_TooLarge);
}

// NaN stands for a value that cannot be used. Every comparison with it is false, so isAdobe
// answers no without a test of its own.
double rationalValue(const stTlbRational& r)
{
    if (r.denominator == 0 || r.denominator == 0xFFFFFFFFu || r.numerator == 0xFFFFFFFFu)
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(r.numerator) / r.denominator;
}

// Looks at the red and green primaries only, each coordinate within 0.02; the blue pair has to be
// present but is not compared. Green at x = 30/100 is 0.09 away from 0.21 and so fails.
bool isAdobe(const ParamState& s)
{
    if (s.exif.primaries.size() < 6)
        return false;
    const double gx = rationalValue(s.exif.primaries[2]), gy = rationalValue(s.exif.primaries[3]);
    const double rx = rationalValue(s.exif.primaries[0]), ry = rationalValue(s.exif.primaries[1]);
    // Adobe RGB's green primary (0.21, 0.71) is far from sRGB's (0.30, 0.60).
    return std::fabs(gx - 0.21) < 0.02 && std::fabs(gy - 0.71) < 0.02 && std::fabs(rx - 0.64) < 0.02 && std::fabs(ry - 0.33) < 0.02;
}

// Turns the stored options and EXIF values into one correction request; absent EXIF values count
// as 0. White balance is corrected only if the caller has not asked to keep it and EXIF does not
// say it was set manually (1).
tqv::CorrectionRequest requestOf(const ParamState& s)
{
    tqv::CorrectionRequest r;
    r.correct = s.autoCorrect;
    r.whiteBalance = !s.keepWhiteBalance && s.exif.whiteBalance.value_or(0) != 1;
    r.vivid = s.vivid;
    // A negative strength, which TLB_AutoMendraOn accepts as -1, means full strength. A strength
    // of 40 gives 0.4, and 0.2 once the halving below applies.
    r.strength = s.strength < 0 ? 1.0 : std::clamp(s.strength, 0, 100) / 100.0;
    if (s.exif.customRendered.value_or(0) == 1)
        r.strength *= 0.5; // the camera has processed the picture already
    r.backlight = std::clamp(s.backlight, 0, 2);
    r.nightScene = s.exif.sceneType.value_or(0) == 3;
    r.flashFired = (s.exif.flash.value_or(0) & 1) != 0;
    r.highIso = s.exif.iso.value_or(0) >= 1600;
    return r;
}

tqv::Orientation orientationOf(const ParamState& s)
{
    return tqv::Orientation(s.exif.orientation.value_or(1));
}

// The analysis copy: a little over a quarter megapixel, from the shared reduction.
cv::Mat analysisCopy(const cv::Mat& reduced, double& scale)
{
    scale = 1;
    // Up to 375,000 pixels the reduction is returned as it is, sharing its pixels, since a
    // slightly smaller copy would gain little. A reduction of 1000 x 1000 gets scale 0.548 and
    // becomes 547 x 547. The empty test also keeps the division below from meeting a zero.
    if (reduced.empty() || static_cast<double>(reduced.total()) <= 1.25 * kAnalysisPixels)
        return reduced;
    scale = std::sqrt(kAnalysisPixels / static_cast<double>(reduced.total()));
    cv::Mat small;
    cv::resize(reduced, small, cv::Size(std::max(1, static_cast<int>(reduced.cols * scale)), std::max(1, static_cast<int>(reduced.rows * scale))), 0, 0,
               cv::INTER_AREA);
    return small;
}

// Corners go round the face (right bottom before left bottom) so that the outline does not cross
// itself. toAnalysis converts picture pixels to pixels of the analysis copy.
std::vector<std::vector<cv::Point2f>> faceQuads(const std::vector<tqv::SensedFace>& faces, double toAnalysis)
{
    std::vector<std::vector<cv::Point2f>> quads;
    for (const auto& f : faces) {
        std::vector<cv::Point2f> q;
        for (const cv::Point2d& p : {f.points.leftTop, f.points.rightTop, f.points.rightBottom, f.points.leftBottom})
            q.emplace_back(static_cast<float>(p.x * toAnalysis), static_cast<float>(p.y * toAnalysis));
        quads.push_back(std::move(q));
    }
    return quads;
}

// Rounds and pulls the value into 0 to limit - 1, so a face reaching past the edge still gives
// points inside the picture. The inner max keeps the bounds in order if limit is 0, as std::clamp
// requires.
int32_t toPixel(double v, int limit)
{
    return static_cast<int32_t>(std::clamp<long>(std::lround(v), 0, std::max(0, limit - 1)));
}

tqv::FaceRecord recordOf(const tqv::SensedFace& f, int width, int height)
{
    tqv::FaceRecord r;
    // This order is a contract with TLB_GetFacePos, which reads the points back by index: left
    // bottom is 2 and right bottom 3, unlike the round trip in faceQuads.
    const cv::Point2d* pts[7] = {&f.points.leftTop, &f.points.rightTop, &f.points.leftBottom, &f.points.rightBottom,
                                 &f.points.leftEye, &f.points.rightEye, &f.points.mouth};
    for (int i = 0; i < 7; ++i)
        r.points[i] = TLBPoint{toPixel(pts[i]->x, width), toPixel(pts[i]->y, height)};
    // The found flags and the strength share one number. Strength is kept in steps of 1/32 and
    // capped at 255: 2.5 gives 80, while 8 would give 256 and is held at 255.
    r.info = (f.leftEyeFound ? TLB_FACEINFO_LEFT_EYE_FOUND : 0) | (f.rightEyeFound ? TLB_FACEINFO_RIGHT_EYE_FOUND : 0)
        | (f.mouthFound ? TLB_FACEINFO_MOUTH_FOUND : 0)
        | (std::clamp(static_cast<int>(std::lround(f.strength * 32)), 0, 255) << TLB_FACEINFO_STRENGTH_SHIFT);
    return r;
}

// A sparse sample of the picture (64 x 48 pixels, 8 bits a channel) that tells the same
// picture again in the 8-bit bitmap and in its 16-bit working copy.
std::vector<uint8_t> fingerprint(const tqv::ImageSource& s)
{
    constexpr int kColumns = 64, kRows = 48;
    std::vector<uint8_t> out;
    out.reserve(kColumns * kRows * 3);
    for (int j = 0; j < kRows; ++j) {
        // Samples the middle of each of 48 bands: at a height of 480 the rows are 5, 15 and so on
        // to 475. The columns below are chosen in the same way.
        const uint8_t* row = s.row(static_cast<int>((2 * j + 1) * static_cast<int64_t>(s.height) / (2 * kRows)));
        for (int i = 0; i < kColumns; ++i) {
            const uint8_t* p = row + static_cast<std::ptrdiff_t>((2 * i + 1) * static_cast<int64_t>(s.width) / (2 * kColumns)) * s.bytesPerPixel;
            // The high byte of a 16-bit channel equals the 8-bit value it was made from: 200 is
            // held as 51200, and 51200 >> 8 is 200 again. Only three channels are read, so alpha
            // plays no part.
            for (int c = 0; c < 3; ++c)
                out.push_back(s.layout == tqv::PixelLayout::Rgb16 ? static_cast<uint8_t>(reinterpret_cast<const uint16_t*>(p)[c] >> 8) : p[c]);
        }
    }
    return out;
}

// One reduction of the picture serves the face search and the statistics.
tqv::Analysis analyse(const tqv::ImageSource& image, const tqv::Orientation& orientation, bool seekFaces, cv::Mat& small)
{
    tqv::Analysis a;
    a.size = cv::Size(image.width, image.height);
    a.orientation = orientation.value();
    a.fingerprint = fingerprint(image);
    const tqv::ReducedCopy reduced = tqv::FaceSensor::reduce(image, kFacePixels);
    tqv::throwIfStopped();
    if (seekFaces) {
        // Without the detector's cascades the analysis goes on with no faces and facesSought left
        // false. That lets callers tell "none found" from "not looked for"; finalRun turns the
        // latter into an error when faces were asked for.
        if (auto cascades = tqv::CascadePool::acquire()) {
            a.faces = tqv::FaceSensor::sense(image, reduced, orientation, tqv::FaceSearch{}, *cascades);
            a.facesSought = true;
        }
    }
    double scale = 1;
    small = analysisCopy(reduced.rgb, scale);
    // Faces are in pixels of the full picture: dividing by the reduction factor and multiplying by
    // scale brings them to the analysis copy. With factor 4 and scale 0.5 a corner at x = 800
    // lands at 100.
    a.statistics = tqv::ToneCorrection::measure(small, faceQuads(a.faces, scale / reduced.factor));
    return a;
}

// Shared by both TLB_SetImageToTLB overloads. All checks come before the engine's image is
// replaced, so a refused picture leaves the earlier one set.
template <typename Record>
bool setImage(const Record* image, TLB* engine, TLBParam* record, tqv::PixelLayout layout)
{
    return guarded([&] {
        auto state = runState(record);
        if (!image || !engine || !image->buffer || image->stride == 0)
            fail(TLBEx_BadArgument);
        checkSides(image->width, image->height);
        checkBytes(image->stride, image->height);
        const int absStride = std::abs(image->stride);
        int bpp = 4;
        // The record does not say whether pixels take 3 or 4 bytes, so the stride decides: at
        // width 100 a stride of 400 means 4 and 300 means 3. Rows padded to a multiple of four
        // bytes are still read as 3, because the padding is at most 3 bytes and the width at least
        // 32.
        if (layout == tqv::PixelLayout::Rgb8)
            bpp = absStride >= 4 * image->width ? 4 : 3;
        if (absStride < bpp * image->width)
            fail(TLBEx_BadArgument);
        auto run = EngineRegistry::engine(engine);
        if (!run)
            fail(TLBEx_BadArgument);
        run->image = tqv::ImageSource{layout, static_cast<const uint8_t*>(image->buffer), image->width, image->height, image->stride, bpp};
        run->imageSet = true;
        return true;
    });
}

} // namespace

void TLB_SetCallingThreadOnly(bool only)
{
    tqv::setCallingThreadOnly(only);
}

void TLB_SetCallingThreadStop(const std::atomic<bool>* stop)
{
    tqv::setCallingThreadStop(stop);
}

// Opens the state and clears the record's error, but does not write the handle into the record.
// The other calls look it up in record->handle, so it has to be there before they can find the
// state.
TLBParamHandle TLB_ParamInit(TLBParam* record)
{
    if (!record)
        return nullptr;
    try {
        TLBParamHandle h = EngineRegistry::openParam();
        record->error = TLB_RESULT_OK;
        return h;
    } catch (...) {
        record->error = TLB_RESULT_OTHER;
        return nullptr;
    }
}

void TLB_ParamExit(TLBParamHandle handle)
{
    EngineRegistry::closeParam(handle);
}

namespace {

// Records close their handles here from the moment the engine is loaded (TlbRecords.h).
[[maybe_unused]] const bool handleCloserSet = (TLBParam_SetHandleCloser(&TLB_ParamExit), true);

} // namespace

// The engine is registered under the address of the TLB object. Later calls look it up by that
// pointer, and the handle returned here serves to close it.
TLBHandle TLB_Init(TLB* engine)
{
    if (!engine)
        return nullptr;
    try {
        return EngineRegistry::openEngine(engine);
    } catch (...) {
        return nullptr;
    }
}

void TLB_Exit(TLBHandle handle)
{
    EngineRegistry::closeEngine(handle);
}

// Only type 1 with variant 0 is accepted. Any other pair also marks the record as failed, which
// blocks its runs.
bool TLB_CheckDeviceType(TLBParam* record, int32_t deviceType, int32_t variant)
{
    return setUp(record, [&](ParamState& s) {
        if (deviceType != 1 || variant != 0)
            return false;
        s.deviceType = deviceType;
        s.variant = variant;
        return true;
    });
}

// Forgets the EXIF values of the previous picture; the options for correction, faces and sensing
// stay as they were.
bool TLB_SetExifReset(TLBParam* record)
{
    return setUp(record, [](ParamState& s) {
        s.exif = tqv::ExifValues{};
        return true;
    });
}

// Generates one setter per whole-number EXIF field. Values are stored without a range check;
// requestOf and orientationOf give them their meaning when a run starts.
#define TQV_INT_SETTER(name, field)                                                                                    \
    bool name(TLBParam* record, int32_t value)                                                                         \
    {                                                                                                                  \
        return setUp(record, [&](ParamState& s) {                                                                      \
            s.exif.field = value;                                                                                      \
            return true;                                                                                               \
        });                                                                                                            \
    }

TQV_INT_SETTER(TLB_SetExifVersion, version)
TQV_INT_SETTER(TLB_SetExifFlash, flash)
TQV_INT_SETTER(TLB_SetExifExpMode, exposureMode)
TQV_INT_SETTER(TLB_SetExifWBMode, whiteBalance)
TQV_INT_SETTER(TLB_SetExifSceneCaptureType, sceneType)
TQV_INT_SETTER(TLB_SetExifCustomRendered, customRendered)
TQV_INT_SETTER(TLB_SetExifISOSpeedRatings, iso)
TQV_INT_SETTER(TLB_SetExifFileSource, fileSource)
TQV_INT_SETTER(TLB_SetExifColorSpace, colourSpace)
TQV_INT_SETTER(TLB_SetExifOrientation, orientation)
#undef TQV_INT_SETTER

bool TLB_SetExifExpTime(TLBParam* record, stTlbRational value)
{
    return setUp(record, [&](ParamState& s) {
        s.exif.exposureTime = value;
        return true;
    });
}

bool TLB_SetExifGamma(TLBParam* record, stTlbRational value)
{
    return setUp(record, [&](ParamState& s) {
        s.exif.gamma = value;
        return true;
    });
}

namespace {
// The member pointer names the list to fill. The count must match exactly, and a refused call
// leaves the old list in place. The values are copied, so the caller's array is not needed
// afterwards.
bool setRationals(TLBParam* record, const stTlbRational* values, int32_t count, int32_t expected,
                  std::vector<stTlbRational> tqv::ExifValues::*field)
{
    return setUp(record, [&](ParamState& s) {
        if (!values || count != expected)
            return false;
        s.exif.*field = std::vector<stTlbRational>(values, values + count);
        return true;
    });
}
} // namespace

bool TLB_SetExifWhitePoint(TLBParam* record, const stTlbRational* values, int32_t count)
{
    return setRationals(record, values, count, 2, &tqv::ExifValues::whitePoint);
}

bool TLB_SetExifPrimaryChroma(TLBParam* record, const stTlbRational* values, int32_t count)
{
    return setRationals(record, values, count, 6, &tqv::ExifValues::primaries);
}

bool TLB_SetExifYCbCrCoef(TLBParam* record, const stTlbRational* values, int32_t count)
{
    return setRationals(record, values, count, 3, &tqv::ExifValues::yCbCr);
}

// Answers 0 for a record without a live handle as well, and leaves its error untouched.
int32_t TLB_IsAdobeRGB(TLBParam* record)
{
    auto state = stateOf(record);
    return state && isAdobe(*state) ? 1 : 0;
}

bool TLB_SetImageToTLB(const TLBImageRecordsRGBA8* image, TLB* engine, TLBParam* record)
{
    return setImage(image, engine, record, tqv::PixelLayout::Rgba8);
}

bool TLB_SetImageToTLB(const TLBImageRecordaRAW8* image, TLB* engine, TLBParam* record)
{
    return setImage(image, engine, record, tqv::PixelLayout::Rgb8);
}

// Strength runs from 0 to 100, with -1 for the default, which requestOf treats as full. Out of
// range, none of the four options changes.
bool TLB_AutoMendraOn(TLBParam* record, bool enable, bool vivid, bool keepWhiteBalance, int32_t strength)
{
    return setUp(record, [&](ParamState& s) {
        if (strength < -1 || strength > 100)
            return false;
        s.autoCorrect = enable;
        s.vivid = vivid;
        s.keepWhiteBalance = keepWhiteBalance;
        s.strength = strength;
        return true;
    });
}

bool TLB_SensingForLayoutOn(TLBParam* record)
{
    return setUp(record, [](ParamState& s) {
        s.sensingForLayout = true;
        return true;
    });
}

bool TLB_AutoBackLightOn(TLBParam* record, int32_t level)
{
    return setUp(record, [&](ParamState& s) {
        if (level < 0 || level > 2)
            return false;
        s.backlight = level;
        return true;
    });
}

bool TLB_FaceDetectOn(TLBParam* record)
{
    return setUp(record, [](ParamState& s) {
        s.faceDetect = true;
        return true;
    });
}

// Needs a picture set beforehand with TLB_SetImageToTLB. It measures and plans but does not
// correct the picture; results reach the state only near the end, so a failure during the analysis
// leaves those of the previous run.
bool TLB_Exec(TLBParam* record, TLB* engine)
{
    return guarded([&] {
        auto state = runState(record);
        if (!engine)
            fail(TLBEx_BadArgument);
        auto run = EngineRegistry::engine(engine);
        if (!run)
            fail(TLBEx_BadArgument);
        if (!run->imageSet)
            fail(TLBEx_NoImage);
        const tqv::ImageSource& image = run->image;
        const tqv::Orientation orientation = orientationOf(*state);
        // The layout's crops follow the faces only when the record asks for faces: the final
        // run of the same picture then takes them from here. Without, the face detector does
        // not run and the blob says that no faces were sought.
        cv::Mat small;
        tqv::Analysis analysis = analyse(image, orientation, state->sensingForLayout && state->faceDetect, small);
        const tqv::CorrectionPlan plan = tqv::ToneCorrection::plan(analysis.statistics, requestOf(*state));
        // The plan goes into the blob as suggested correction values. TLB_ExecFinal does not take
        // it from there but plans again from the statistics, so options changed between the two
        // runs count.
        if (state->sensingForLayout) {
            tqv::LayoutInput in;
            in.reducedRgb = small;
            in.storedSize = cv::Size(image.width, image.height);
            in.orientation = orientation;
            in.adobeRgb = image.adobe();
            in.facesSought = analysis.facesSought;
            in.faces = analysis.faces;
            in.statistics = analysis.statistics;
            in.plan = plan;
            state->blob = tqv::LayoutSensing::build(in).encode();
        }
        // Comes after the blob is built, because the move empties the local analysis that the
        // layout input is copied from.
        state->analysis = std::move(analysis);
        return true;
    });
}

bool TLB_FaceDetectorReady(char* reason, int32_t size)
{
    const std::string why = tqv::CascadePool::unavailableReason();
    // Cuts the text to fit and always ends it with a zero: with size 5 at most four bytes of it
    // are kept. The answer does not depend on the buffer, so a null reason is fine for a plain yes
    // or no.
    if (reason && size > 0) {
        const size_t n = std::min(why.size(), static_cast<size_t>(size) - 1);
        std::memcpy(reason, why.data(), n);
        reason[n] = '\0';
    }
    return why.empty();
}

namespace {

// The final run's picture, checked.
template <typename Image>
tqv::ImageSource finalSource(TLB* engine, const Image* image, tqv::PixelLayout layout, int bytesPerPixel)
{
    if (!engine || !image || !image->buffer || image->stride == 0)
        fail(TLBEx_BadArgument);
    // The engine only has to be open. The picture comes from the caller's record, not from the one
    // set with TLB_SetImageToTLB.
    if (!EngineRegistry::engine(engine))
        fail(TLBEx_BadArgument);
    checkSides(image->width, image->height);
    checkBytes(image->stride, image->height);
    if (std::abs(image->stride) < bytesPerPixel * image->width)
        fail(TLBEx_BadArgument);
    return tqv::ImageSource{layout, static_cast<const uint8_t*>(image->buffer), image->width, image->height, image->stride, bytesPerPixel};
}

// The final run's analysis of the picture and its faces. The picture the sensing run
// analysed, unchanged since, keeps its faces and statistics; anything else is analysed
// afresh. `correct` then gets the analysis before the faces are handed out.
template <typename Correct>
void finalRun(ParamState& state, const tqv::ImageSource& source, Correct&& correct)
{
    const tqv::Orientation orientation = orientationOf(state);
    const cv::Size size(source.width, source.height);
    const tqv::Analysis* known = nullptr;
    // An analysis made without a face search will do only if no faces are wanted now. The
    // fingerprint comes last, so the picture is sampled only when the cheaper tests have passed.
    if (state.analysis && state.analysis->size == size && state.analysis->orientation == orientation.value()
        && (state.analysis->facesSought || !state.faceDetect) && state.analysis->fingerprint == fingerprint(source))
        known = &*state.analysis;
    // Declared outside the branch because known may point to it until the end of the function.
    tqv::Analysis fresh;
    if (!known) {
        cv::Mat small;
        fresh = analyse(source, orientation, state.faceDetect, small);
        known = &fresh;
    }
    // Tested before correct runs, so that a missing detector leaves the caller's picture
    // unchanged.
    if (state.faceDetect && !known->facesSought)
        fail(TLBEx_Other); // the detector's data files are missing

    correct(*known);

    // Cleared even when faces are off, so that the faces of an earlier picture are not handed out
    // for this one.
    state.faces.clear();
    if (state.faceDetect)
        for (const auto& f : known->faces)
            state.faces.push_back(recordOf(f, source.width, source.height));
    // The picture may have changed: a later run must not take it for the analysed one.
    state.analysis.reset();
}

} // namespace

// Corrects the caller's 16-bit picture in place. Statistics are taken before the pixels change; a
// second call on the same buffer measures the corrected picture afresh.
bool TLB_ExecFinal(TLBParam* record, TLB* engine, TLBImageRecordsRAW16* image)
{
    return guarded([&] {
        auto state = runState(record);
        const tqv::ImageSource source = finalSource(engine, image, tqv::PixelLayout::Rgb16, 6);
        finalRun(*state, source, [&](const tqv::Analysis& analysis) {
            const tqv::CorrectionPlan plan = tqv::ToneCorrection::plan(analysis.statistics, requestOf(*state));
            tqv::ToneCorrection::apply16(plan, static_cast<uint16_t*>(image->buffer), image->width, image->height, image->stride, 6);
        });
        return true;
    });
}

// Gives the faces without touching the picture: the correction step is empty. It uses up the
// stored analysis just as TLB_ExecFinal does.
bool TLB_ExecFinalFaces(TLBParam* record, TLB* engine, const TLBImageRecordsRGBA8* image)
{
    return guarded([&] {
        auto state = runState(record);
        // The 8-bit picture stands for its working copy: that copy's values are the bytes
        // times 256, which the fingerprint and the analysis read as the same pixels.
        const tqv::ImageSource source = finalSource(engine, image, tqv::PixelLayout::Rgba8, 4);
        finalRun(*state, source, [](const tqv::Analysis&) {});
        return true;
    });
}

// Format 0 is the 1,024-byte blob; 0 as the answer means that the format is unknown.
uint32_t TLB_GetSizeOfSensingParamForLayout(int32_t format)
{
    return format == 0 ? static_cast<uint32_t>(tqv::SensingBlob::kSize) : 0;
}

// The buffer must hold the size given by TLB_GetSizeOfSensingParamForLayout(0), since no length is
// passed. Asking before a sensing run has built a blob sets TLB_RESULT_NO_RESULT, and that error
// then stops later runs with this record.
bool TLB_GetSensingParamForLayout(TLBParam* record, void* buffer)
{
    auto state = stateOf(record);
    if (!state || !buffer) {
        if (record)
            record->error = TLB_RESULT_BAD_ARGUMENT;
        return false;
    }
    if (!state->blob) {
        record->error = TLB_RESULT_NO_RESULT;
        return false;
    }
    std::copy(state->blob->begin(), state->blob->end(), static_cast<uint8_t*>(buffer));
    return true;
}

// Counts the faces of the last final run; TLB_Exec does not fill this list. 0 can also mean that
// the record has no live handle.
int32_t TLB_GetFacePosNum(TLBParam* record)
{
    auto state = stateOf(record);
    return state ? static_cast<int32_t>(state->faces.size()) : 0;
}

// Fills at most length entries and leaves the rest of the array untouched, so the count has to
// come from TLB_GetFacePosNum. With no faces the call is better left out: a length of 0 counts as
// a bad argument and marks the record as failed.
bool TLB_GetFacePos(TLBParam* record, TLBFacePosition* faces, int32_t length)
{
    auto state = stateOf(record);
    if (!state || !faces || length <= 0) {
        if (record)
            record->error = TLB_RESULT_BAD_ARGUMENT;
        return false;
    }
    const size_t n = std::min(state->faces.size(), static_cast<size_t>(length));
    for (size_t i = 0; i < n; ++i) {
        const tqv::FaceRecord& r = state->faces[i];
        TLBFacePosition& f = faces[i];
        f.leftTop = r.points[0];
        f.rightTop = r.points[1];
        f.leftBottom = r.points[2];
        f.rightBottom = r.points[3];
        f.leftEye = r.points[4];
        f.rightEye = r.points[5];
        f.mouth = r.points[6];
        f.info = r.info;
    }
    return true;
}

// Throws instead of returning null: a bad argument for 0 bytes, too large above 2,147,483,647, and
// TLBEx_Other when no block can be had.
void* QBAlloc(size_t bytes)
{
    if (bytes == 0)
        fail(TLBEx_BadArgument);
    if (static_cast<double>(bytes) > kMaxBytes)
        fail(TLBEx_TooLarge);
    // Working images of every picture have the same size: their blocks are kept for the next.
    void* block = tqv::BlockCache::instance().allocate(bytes);
    if (!block)
        fail(TLBEx_Other);
    return block;
}

// For blocks from QBAlloc: they go back to the cache that handed them out, not to free or delete.
void QBFree(void* block)
{
    tqv::BlockCache::instance().release(block);
}

bool QBFacePosition_MultiplyXY(TLBFacePosition* face, double xFactor, double yFactor)
{
    // The record's own arithmetic, not an override of it.
    return face && face->TLBFacePosition::Multiply(xFactor, yFactor);
}

bool QBFacePosition_JudgeFacePosOverlap(const TLBFacePosition* newFace, const TLBFacePosition* oldFace)
{
    if (!newFace || !oldFace)
        return false;
    // Puts the corners in order round the face, since the record's own order, with left bottom
    // before right bottom, would give a crossed outline.
    auto quad = [](const TLBFacePosition& f) {
        return std::array<cv::Point2d, 4>{cv::Point2d(f.leftTop.x, f.leftTop.y), cv::Point2d(f.rightTop.x, f.rightTop.y),
                                          cv::Point2d(f.rightBottom.x, f.rightBottom.y), cv::Point2d(f.leftBottom.x, f.leftBottom.y)};
    };
    return tqv::quadsOverlap(quad(*newFace), quad(*oldFace));
}

// Records that cross between the photo-correction engine and its callers: the parameter
// record, the face record, the image records the engine reads, EXIF rationals, the
// engine's failure kinds and its result codes. Their out-of-line members live in
// LumenoPlatformTqvRecords, which needs nothing of the engine: one type identity (the
// exception caught across the boundary, the face record's virtual table) for the engine and
// for callers that load the engine only at their first use.
//
// The engine reads images through the fields of TLBImageFields; a caller's image buffer
// classes derive from the TLBImageRecord that names their pixel layout, so that a pointer
// to the caller's object is what the engine functions take. Face records are complete
// here because the engine writes arrays of them.
#pragma once

#include <cstdint>

// --- result codes ----------------------------------------------------------------------
// Every failure the engine reports, in the parameter record's error field, as the answer of
// TLBException::getQBResult() and of RVN::GetErrorCode(), is one of these. 0 is success.
constexpr uint32_t TLB_RESULT_OK = 0;
constexpr uint32_t TLB_RESULT_BAD_ARGUMENT = 1003; // missing or invalid record, handle, image or value
constexpr uint32_t TLB_RESULT_NO_IMAGE = 1005;     // a run without an image set
constexpr uint32_t TLB_RESULT_TOO_LARGE = 1009;    // a side or a byte count above the limits
constexpr uint32_t TLB_RESULT_TOO_SMALL = 1010;    // a side below 32 pixels
constexpr uint32_t TLB_RESULT_OTHER = 1011;        // out of memory, missing detector data, anything else
constexpr uint32_t TLB_RESULT_NO_RESULT = 1012;    // a result asked for before any run produced it

// --- failure kinds ---------------------------------------------------------------------
enum TLBEx_t : int32_t {
    TLBEx_BadArgument = 3,
    TLBEx_NoImage = 5,
    TLBEx_TooLarge = 9,
    TLBEx_TooSmall = 10,
    TLBEx_Other = 11,
};

// What the engine's run functions throw, and the only thing they throw: the engine object
// of the caller turns it into a result code (getQBResult). Its key function is out of line
// so that one type identity serves the engine's library and the caller's.
class TLBException {
public:
    explicit TLBException(TLBEx_t kind) noexcept : m_kind(kind) {}
    virtual ~TLBException();
    TLBEx_t kind() const noexcept { return m_kind; }
    uint32_t getQBResult() const noexcept;
    static uint32_t resultOfKind(TLBEx_t kind) noexcept;

private:
    TLBEx_t m_kind;
};

// --- parameter record ------------------------------------------------------------------
struct TLBParamState;
using TLBParamHandle = TLBParamState*;

// A parameter handle with the error the engine last set on it. The handle comes from
// TLB_ParamInit and is stored here by the caller; the destructor closes it. Closing a handle
// twice, or a handle the engine does not know, does nothing.
struct TLBParam;

// How the destructor closes a handle: the engine registers its TLB_ParamExit when its library
// loads. A handle only comes from a loaded engine, so these records (in a library of their
// own, shared by the engine and by callers that load the engine at their first use) are
// destroyed without the engine.
void TLBParam_SetHandleCloser(void (*closer)(TLBParamHandle)) noexcept;

struct TLBParam {
    TLBParamHandle handle = nullptr;
    uint32_t error = TLB_RESULT_OK;

    TLBParam() = default;
    ~TLBParam();
    TLBParam(const TLBParam&) = delete;
    TLBParam& operator=(const TLBParam&) = delete;
};

// --- engine object ---------------------------------------------------------------------
// The caller's engine object. The engine uses its address only, as the identity of the run
// state that TLB_Init opens for it; the class itself belongs to the caller.
class TLB;
struct TLBEngineState;
using TLBHandle = TLBEngineState*;

// --- EXIF values -----------------------------------------------------------------------
struct stTlbRational {
    uint32_t numerator;
    uint32_t denominator;
};

// --- face record -----------------------------------------------------------------------
struct TLBPoint {
    int32_t x;
    int32_t y;
};

// A quadrangle's corners in pixels of the sensed picture, y growing downwards; for a face
// the top edge runs along the eye line from the face's left to its right.
class TLBQuadrangle {
public:
    TLBQuadrangle() noexcept;
    virtual ~TLBQuadrangle();
    TLBQuadrangle(const TLBQuadrangle&) = default;
    TLBQuadrangle& operator=(const TLBQuadrangle&) = default;

    TLBPoint leftTop;
    TLBPoint rightTop;
    TLBPoint leftBottom;
    TLBPoint rightBottom;
};

// One sensed face: the quadrangle, the eyes (leftEye the one nearer the left edge) and the
// mouth. Every coordinate of a new record is -1, meaning "not set". `info` tells how the
// points were found (TLB_FACEINFO_ bits) and, in bits 8 to 15, the detector's strength
// (0 to 255).
class TLBFacePosition : public TLBQuadrangle {
public:
    TLBFacePosition() noexcept;
    ~TLBFacePosition() override;
    TLBFacePosition(const TLBFacePosition&) = default;
    TLBFacePosition& operator=(const TLBFacePosition&) = default;

    // Multiplies x and y of every set point (not (-1, -1)) by the factors, rounding to the
    // nearest integer; false for a factor that is not finite and positive
    // (QBFacePosition_MultiplyXY).
    virtual bool Multiply(double xFactor, double yFactor);

    TLBPoint leftEye;
    TLBPoint rightEye;
    TLBPoint mouth;
    int32_t info;
};

constexpr int32_t TLB_FACEINFO_LEFT_EYE_FOUND = 1;  // the left eye was found by the eye detector
constexpr int32_t TLB_FACEINFO_RIGHT_EYE_FOUND = 2; // likewise the right eye; else placed from the face
constexpr int32_t TLB_FACEINFO_MOUTH_FOUND = 4;     // the mouth was found by the mouth detector
constexpr int32_t TLB_FACEINFO_STRENGTH_SHIFT = 8;  // detector strength 0 to 255 in bits 8 to 15

// --- image records ---------------------------------------------------------------------
// The fields every image buffer holds, in this order. Rows start at buffer + row x stride;
// the engine uses the absolute value of the stride for sizes.
struct TLBImageFields {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    void* buffer = nullptr;
    void* cursor = nullptr;
    int32_t ownerFlag = 0;
    uint32_t spare1 = 0;
    uint32_t spare2 = 0;
};

// Colour-space codes of the image records.
constexpr int32_t TLB_COLOUR_SRGB = 0;
constexpr int32_t TLB_COLOUR_ADOBE_RGB = 2;

// The pixel layout of an image record: element type, colour space and channels per pixel.
// Four-channel images keep R, G, B and a fourth byte the engine ignores. A three-channel
// view whose stride holds four bytes per pixel (a view lent over an RGBA buffer) is read
// as four-byte pixels.
template <typename Element, int32_t ColourSpace, int32_t Channels>
struct TLBImageRecord : TLBImageFields {
    using element_type = Element;
    static constexpr int32_t colourSpace = ColourSpace;
    static constexpr int32_t channels = Channels;
};

using TLBImageRecordsRGBA8 = TLBImageRecord<uint8_t, TLB_COLOUR_SRGB, 4>;     // a caller's bitmap
using TLBImageRecordaRGBA8 = TLBImageRecord<uint8_t, TLB_COLOUR_ADOBE_RGB, 4>; // Adobe RGB bitmap
using TLBImageRecordaRAW8 = TLBImageRecord<uint8_t, TLB_COLOUR_ADOBE_RGB, 3>;  // Adobe RGB view
using TLBImageRecordsRAW16 = TLBImageRecord<uint16_t, TLB_COLOUR_SRGB, 3>;    // 16-bit working image

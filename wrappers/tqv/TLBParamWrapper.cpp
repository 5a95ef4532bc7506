/*
 * Holds the engine's parameter record, feeds it a picture's Exif tags and brings the sensed faces
 * back. The constructor opens an engine handle in the record, and initTLBParam replaces that
 * handle with a new one. For tags, setExifInfo opens the two directories in turn; each setter
 * reads one tag, converts it to an integer or rationals and calls the matching engine function,
 * and an absent tag means no call. For faces, getFacePos has the engine fill temporary records,
 * which convertFacePos copies into the caller's existing objects. The record may be null after a
 * failed allocation, so the methods check it before the engine uses it.
 */
#include "wrappers/tqv/TLBParamWrapper.h"

#include "wrappers/tqv/TQVWrapper.h"

#include "common/image/DCFWrapper.h"

#include "wrappers/tqv/TQVEngine.h"
#include "platform/tqv/TlbRecords.h"

#include <QPointF>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace {

// TIFF field types as the tag reader hands their values over.
enum TagType : uint16_t {
    kByte = 1,
    kAscii = 2,
    kShort = 3,
    kLong = 4,
    kRational = 5,
    kSByte = 6,
    kUndefined = 7,
    kSShort = 8,
    kSLong = 9,
    kSRational = 10,
};

constexpr uint16_t kTagExifVersion = 0x9000;
constexpr uint16_t kTagExposureTime = 0x829A;
constexpr uint16_t kTagFlash = 0x9209;
constexpr uint16_t kTagExposureMode = 0xA402;
constexpr uint16_t kTagWhiteBalance = 0xA403;
constexpr uint16_t kTagSceneCaptureType = 0xA406;
constexpr uint16_t kTagCustomRendered = 0xA401;
constexpr uint16_t kTagISOSpeedRatings = 0x8827;
constexpr uint16_t kTagFileSource = 0xA300;
constexpr uint16_t kTagColorSpace = 0xA001;
constexpr uint16_t kTagGamma = 0xA500;
constexpr uint16_t kTagOrientation = 0x0112;
constexpr uint16_t kTagWhitePoint = 0x013E;
constexpr uint16_t kTagPrimaryChromaticities = 0x013F;
constexpr uint16_t kTagYCbCrCoefficients = 0x0211;

constexpr int kExifDirectory = -1;
constexpr int kPrimaryDirectory = 0;

// Both words read as -1 when taken as signed.
constexpr stTlbRational kUnsetRational {0xFFFFFFFFu, 0xFFFFFFFFu};

// The bytes can't be interpreted without the type in the entry, so the two travel together.
struct TagValue {
    DCFWTagEntry entry;
    QByteArray bytes;
};

// An empty value counts as an absent tag, so a returned value holds at least one byte.
// firstInteger relies on this for its one-byte types.
std::optional<TagValue> readTag(void* ifd, uint16_t tag)
{
    TagValue v;
    if (!DCFWrapper::getValueWithTag(ifd, tag, &v.entry, &v.bytes) || v.bytes.isEmpty())
        return std::nullopt;
    return v;
}

// A value in host byte order at the offset; 0 past the end (callers check the size first).
template <typename T>
T at(const QByteArray& bytes, qsizetype offset)
{
    // Copied rather than cast, because the offset need not be aligned for T.
    T value {};
    if (offset >= 0 && offset + qsizetype(sizeof value) <= bytes.size())
        std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// The first value of an integer tag, widened without sign as the engine takes it.
std::optional<int32_t> firstInteger(const TagValue& v)
{
    // Signed types are read as unsigned too: an SSHORT of 0xFFFF gives 65535, not -1. An ASCII
    // value gives its first character's code, so "1" is 49.
    switch (v.entry.type()) {
    case kByte:
    case kSByte:
    case kUndefined:
    case kAscii:
        return int32_t(at<uint8_t>(v.bytes, 0));
    case kShort:
    case kSShort:
        // Without this check at() would return 0, and the engine would take a cut-off tag for a
        // real 0.
        if (v.bytes.size() < 2)
            return std::nullopt;
        return int32_t(at<uint16_t>(v.bytes, 0));
    case kLong:
    case kSLong:
        if (v.bytes.size() < 4)
            return std::nullopt;
        // The 32 bits are kept as they stand, so 0xFFFFFFFF comes out as -1.
        return int32_t(at<uint32_t>(v.bytes, 0));
    default:
        return std::nullopt;
    }
}

// Up to `wanted` rationals of a rational tag, as numerator and denominator words.
std::vector<stTlbRational> rationals(const TagValue& v, size_t wanted)
{
    std::vector<stTlbRational> out;
    if (v.entry.type() != kRational && v.entry.type() != kSRational)
        return out;
    // A rational takes 8 bytes and a partial one at the end is dropped: 20 bytes hold two, and the
    // last 4 are ignored.
    const size_t have = std::min<size_t>(size_t(v.bytes.size()) / 8, wanted);
    for (size_t i = 0; i < have; ++i)
        out.push_back(stTlbRational {at<uint32_t>(v.bytes, qsizetype(8 * i)), at<uint32_t>(v.bytes, qsizetype(8 * i + 4))});
    return out;
}

// "0230" is 230: the leading digits of the four version characters.
int32_t versionNumber(const QByteArray& bytes)
{
    int32_t n = 0;
    // "0230" runs through 0, 2, 23 to 230, while "02a0" stops at 2. Without a leading digit the
    // result is 0.
    for (qsizetype i = 0; i < std::min<qsizetype>(bytes.size(), 4); ++i) {
        const char c = bytes.at(i);
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

// For use after an engine call has failed. If the record still says OK, the general failure kind
// is returned instead of that OK.
uint32_t failureOf(const TLBParam& record)
{
    return record.error != TLB_RESULT_OK ? record.error : TLBException::resultOfKind(TLBEx_Other);
}

QPointF toPoint(const TLBPoint& p)
{
    return QPointF(double(p.x), double(p.y));
}

} // namespace

TLBParamWrapper::TLBParamWrapper() : m_param(new (std::nothrow) TLBParam)
{
    if (!m_param)
        return;
    // Set before TLB_ParamInit, so that an error code written by that call is not overwritten.
    m_param->error = TLB_RESULT_OK;
    m_param->handle = tqvwrapper::engine().TLB_ParamInit(m_param.get());
}

TLBParamWrapper::~TLBParamWrapper() = default;

uint32_t TLBParamWrapper::initTLBParam()
{
    if (!m_param)
        return TQVWrapper::kResultNoRecord;
    // The old handle has to be closed first, since the next line overwrites the only copy kept
    // here.
    tqvwrapper::engine().TLB_ParamExit(m_param->handle);
    m_param->handle = tqvwrapper::engine().TLB_ParamInit(m_param.get());
    return m_param->handle ? TQVWrapper::kResultSuccess : failureOf(*m_param);
}

uint32_t TLBParamWrapper::checkDeviceType()
{
    if (!m_param)
        return TQVWrapper::kResultNoRecord;
    return tqvwrapper::engine().TLB_CheckDeviceType(m_param.get(), 1, 0) ? TQVWrapper::kResultSuccess : failureOf(*m_param);
}

uint32_t TLBParamWrapper::faceDetectOn()
{
    if (!m_param)
        return TQVWrapper::kResultNoRecord;
    tqvwrapper::engine().TLB_FaceDetectOn(m_param.get());
    return TQVWrapper::kResultSuccess;
}

// 0 can mean that there is no record as well as that there is no face.
int32_t TLBParamWrapper::getFacePosNum()
{
    return m_param ? tqvwrapper::engine().TLB_GetFacePosNum(m_param.get()) : 0;
}

uint32_t TLBParamWrapper::getSizeofSensingParamForLayout()
{
    return m_param ? tqvwrapper::engine().TLB_GetSizeOfSensingParamForLayout(0) : 0;
}

// The caller sizes the block beforehand with getSizeofSensingParamForLayout; it is never enlarged
// here. A block that is too short gets the same result code as a missing one.
uint32_t TLBParamWrapper::getSensingParamForLayout(QByteArray* data)
{
    if (!m_param || !data)
        return TQVWrapper::kResultMissingArgument;
    // The engine writes a whole blob: a shorter block would be overrun.
    if (data->size() < qsizetype(tqvwrapper::engine().TLB_GetSizeOfSensingParamForLayout(0)))
        return TQVWrapper::kResultMissingArgument;
    return tqvwrapper::engine().TLB_GetSensingParamForLayout(m_param.get(), data->data()) ? TQVWrapper::kResultSuccess
                                                                                          : failureOf(*m_param);
}

uint32_t TLBParamWrapper::getFacePos(int32_t count, FacePositionList* facePoss)
{
    if (!m_param || !facePoss || count <= 0)
        return TQVWrapper::kResultMissingArgument;
    // Fresh records: every coordinate -1 and the last integer 0.
    std::unique_ptr<TLBFacePosition[]> records(new (std::nothrow) TLBFacePosition[size_t(count)]);
    if (!records)
        return TQVWrapper::kResultNoFaceRecords;
    // A record the engine leaves untouched reaches the list as points at (-1, -1).
    tqvwrapper::engine().TLB_GetFacePos(m_param.get(), records.get(), count);
    convertFacePos(records.get(), count, facePoss);
    return TQVWrapper::kResultSuccess;
}

uint32_t TLBParamWrapper::convertFacePos(const TLBFacePosition* records, int32_t faceCount, FacePositionList* facePosArray)
{
    if (!m_param || !records || !facePosArray || faceCount <= 0)
        return TQVWrapper::kResultMissingArgument;
    // The list is never grown, so the caller fills it with objects first. With 5 records and a
    // list of 3, the first 3 are converted and the result is still success.
    const qsizetype n = std::min<qsizetype>(facePosArray->size(), faceCount);
    for (qsizetype i = 0; i < n; ++i) {
        FacePosition* p = (*facePosArray)[i].get();
        // A null entry is passed over without shifting the rest: entry i always takes record i.
        if (!p)
            continue;
        const TLBFacePosition& r = records[i];
        p->setLeftTop(toPoint(r.leftTop));
        p->setRightTop(toPoint(r.rightTop));
        p->setLeftBottom(toPoint(r.leftBottom));
        p->setRightBottom(toPoint(r.rightBottom));
        p->setLeftEye(toPoint(r.leftEye));
        p->setRightEye(toPoint(r.rightEye));
        p->setMouth(toPoint(r.mouth));
    }
    return TQVWrapper::kResultSuccess;
}

void TLBParamWrapper::setExifReset()
{
    if (m_param)
        tqvwrapper::engine().TLB_SetExifReset(m_param.get());
}

void TLBParamWrapper::setExifInfo(void* dcfFile)
{
    if (!dcfFile)
        return;
    // Tags this file lacks cause no setter call, so the reset must come first or values from an
    // earlier file could remain. A null file returns above and resets nothing.
    setExifReset();
    void* exif = nullptr;
    // A failed open ends the whole run, primary tags included; an open that succeeds but yields no
    // directory still goes on to them.
    if (!DCFWrapper::tagOpenIFD(dcfFile, kExifDirectory, &exif))
        return;
    if (exif) {
        setExifVersion(exif);
        setExifExpTime(exif);
        setExifFlash(exif);
        setExifExpMode(exif);
        setExifWBMode(exif);
        setExifSceneCaptureType(exif);
        setExifCustomRendered(exif);
        setExifISOSpeedRatings(exif);
        setExifFileSource(exif);
        setExifColorSpace(exif);
        setExifGamma(exif);
        DCFWrapper::tagCloseIFD(exif);
    }
    void* primary = nullptr;
    if (!DCFWrapper::tagOpenIFD(dcfFile, kPrimaryDirectory, &primary) || !primary)
        return;
    setExifOrientation(primary);
    setExifWhitePoint(primary);
    setExifPrimaryChroma(primary);
    setExifYCbCrCoef(primary);
    DCFWrapper::tagCloseIFD(primary);
}

namespace {

// The setter is a template argument so that a lambda fits as well as an engine function, as
// setExifColorSpace needs. Its result is ignored, so a refused tag doesn't stop the ones after it.
template <typename Setter>
void integerSetter(TLBParam* record, void* ifd, uint16_t tag, Setter&& setter)
{
    if (!record || !ifd)
        return;
    const std::optional<TagValue> v = readTag(ifd, tag);
    if (!v)
        return;
    if (const std::optional<int32_t> value = firstInteger(*v))
        setter(record, *value);
}

void rationalSetter(TLBParam* record, void* ifd, uint16_t tag, bool (*setter)(TLBParam*, stTlbRational))
{
    if (!record || !ifd)
        return;
    const std::optional<TagValue> v = readTag(ifd, tag);
    if (!v)
        return;
    // Only the first pair counts. A tag of a non-rational type gives an empty list, and the engine
    // is not called.
    const std::vector<stTlbRational> r = rationals(*v, 1);
    if (!r.empty())
        setter(record, r.front());
}

// The engine always receives the full count: pairs the tag lacks stay (-1, -1).
void arraySetter(TLBParam* record, void* ifd, uint16_t tag, size_t count,
                 bool (*setter)(TLBParam*, const stTlbRational*, int32_t))
{
    if (!record || !ifd)
        return;
    const std::optional<TagValue> v = readTag(ifd, tag);
    if (!v)
        return;
    // Unlike rationalSetter, this calls the engine even when the tag has a non-rational type; all
    // pairs are then unset. A white point with one pair arrives as that pair followed by (-1, -1).
    std::vector<stTlbRational> values(count, kUnsetRational);
    const std::vector<stTlbRational> read = rationals(*v, count);
    // rationals() returns at most count pairs, so the copy stays inside values.
    std::copy(read.begin(), read.end(), values.begin());
    setter(record, values.data(), int32_t(count));
}

} // namespace

// Doesn't go through integerSetter, which would pass on only the first character: "0230" would
// become 48, the code of '0'.
void TLBParamWrapper::setExifVersion(void* ifd)
{
    if (!m_param || !ifd)
        return;
    if (const std::optional<TagValue> v = readTag(ifd, kTagExifVersion))
        tqvwrapper::engine().TLB_SetExifVersion(m_param.get(), versionNumber(v->bytes));
}

// The fraction is passed on undivided: 1/125 s arrives as the words 1 and 125.
void TLBParamWrapper::setExifExpTime(void* ifd)
{
    rationalSetter(m_param.get(), ifd, kTagExposureTime, tqvwrapper::engine().TLB_SetExifExpTime);
}

void TLBParamWrapper::setExifFlash(void* ifd)
{
    integerSetter(m_param.get(), ifd, kTagFlash, tqvwrapper::engine().TLB_SetExifFlash);
}

void TLBParamWrapper::setExifExpMode(void* ifd)
{
    integerSetter(m_param.get(), ifd, kTagExposureMode, tqvwrapper::engine().TLB_SetExifExpMode);
}

void TLBParamWrapper::setExifWBMode(void* ifd)
{
    integerSetter(m_param.get(), ifd, kTagWhiteBalance, tqvwrapper::engine().TLB_SetExifWBMode);
}

void TLBParamWrapper::setExifSceneCaptureType(void* ifd)
{
    integerSetter(m_param.get(), ifd, kTagSceneCaptureType, tqvwrapper::engine().TLB_SetExifSceneCaptureType);
}

void TLBParamWrapper::setExifCustomRendered(void* ifd)
{
    integerSetter(m_param.get(), ifd, kTagCustomRendered, tqvwrapper::engine().TLB_SetExifCustomRendered);
}

// The tag may list several ratings; only the first is used.
void TLBParamWrapper::setExifISOSpeedRatings(void* ifd)
{
    integerSetter(m_param.get(), ifd, kTagISOSpeedRatings, tqvwrapper::engine().TLB_SetExifISOSpeedRatings);
}

void TLBParamWrapper::setExifFileSource(void* ifd)
{
    integerSetter(m_param.get(), ifd, kTagFileSource, tqvwrapper::engine().TLB_SetExifFileSource);
}

// The tag's value is dropped, but it must still be present with an integer type, otherwise the
// engine is told nothing.
void TLBParamWrapper::setExifColorSpace(void* ifd)
{
    // Whatever the tag holds (sRGB or uncalibrated), the engine is told 1; it tells Adobe
    // RGB by the primaries.
    integerSetter(m_param.get(), ifd, kTagColorSpace,
                  [](TLBParam* record, int32_t) { return tqvwrapper::engine().TLB_SetExifColorSpace(record, 1); });
}

void TLBParamWrapper::setExifGamma(void* ifd)
{
    rationalSetter(m_param.get(), ifd, kTagGamma, tqvwrapper::engine().TLB_SetExifGamma);
}

void TLBParamWrapper::setExifOrientation(void* ifd)
{
    integerSetter(m_param.get(), ifd, kTagOrientation, tqvwrapper::engine().TLB_SetExifOrientation);
}

void TLBParamWrapper::setExifWhitePoint(void* ifd)
{
    arraySetter(m_param.get(), ifd, kTagWhitePoint, 2, tqvwrapper::engine().TLB_SetExifWhitePoint);
}

// Six rationals: x and y for each of the three primaries.
void TLBParamWrapper::setExifPrimaryChroma(void* ifd)
{
    arraySetter(m_param.get(), ifd, kTagPrimaryChromaticities, 6, tqvwrapper::engine().TLB_SetExifPrimaryChroma);
}

void TLBParamWrapper::setExifYCbCrCoef(void* ifd)
{
    arraySetter(m_param.get(), ifd, kTagYCbCrCoefficients, 3, tqvwrapper::engine().TLB_SetExifYCbCrCoef);
}

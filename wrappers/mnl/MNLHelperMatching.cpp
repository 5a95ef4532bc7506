// Face matching: the picture and the face position prepared for the library, the
// similarity of one face to every person of every record, its feature, and the rule that
// says whether the best candidate is the same person.
#include "wrappers/mnl/MNLHelper.h"

#include "wrappers/mnl/MNLWImage.h"
#include "wrappers/mnl/MNLWrapper.h"

#include "common/image/FaceImageUtility.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr double kMinSide = 96;
constexpr double kMaxSide = 6000;

// A coordinate truncated toward zero; false for one no picture can have.
bool truncated(double v, int32_t* out)
{
    // NaN and infinity are refused before the cast, whose result would be undefined. The bounds
    // lie one past each end because the fraction is dropped: 2147483647.9 still fits as
    // 2147483647, while 2147483648.0 is refused.
    if (!std::isfinite(v) || v <= double(INT32_MIN) - 1 || v >= double(INT32_MAX) + 1)
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// Saturates where truncated() refuses, so a corner moved out of range ends at the nearest int32
// limit instead of wrapping to the other side of the picture.
int32_t truncatedOrClamped(double v)
{
    int32_t out = 0;
    if (truncated(v, &out))
        return out;
    return v > 0 ? INT32_MAX : INT32_MIN; // NaN too goes to a corner the library refuses
}

// Hands `f` references to the coordinates, so a callback that assigns to them changes the position
// in place.
template <class F>
void forEachCorner(MNLfacePosition* p, F f)
{
    f(p->leftTopX, p->leftTopY);
    f(p->rightTopX, p->rightTopY);
    f(p->leftBottomX, p->leftBottomY);
    f(p->rightBottomX, p->rightBottomY);
}

// The last picture made ready for the library on this thread: the faces of one picture are
// cut from one conversion of it (a fresh copy of a 12 MP picture for every face was most of
// the matching's time).
struct PreparedPicture {
    // The cacheKey() of the caller's picture, not of the scaled copy. It means something only
    // while `source` is set.
    qint64 key = 0;
    double scale = 0;
    // Owned here: users of the prepared picture borrow it and must not delete it.
    MNLimage* source = nullptr;

    // The scale may stay stale, because a null `source` alone makes preparePicture convert again.
    void release()
    {
        if (source)
            MNLWImage::deleteImage(source);
        source = nullptr;
        key = 0;
    }
    ~PreparedPicture() { release(); }
};

// One per thread, so featureAhead can run beside the other calls without a lock. Each thread that
// prepares a picture holds its own copy until it releases it, replaces it or ends.
thread_local PreparedPicture t_prepared;

} // namespace

// Frees the calling thread's picture only; a worker that ran featureAhead has to call this itself.
void MNLHelper::releasePreparedPicture()
{
    t_prepared.release();
}

// Strictly greater, as the sort requires: equal similarities compare false both ways and so count
// as ties.
bool MNLHelper::compareSimilarities(const MNLWSimilarity& a, const MNLWSimilarity& b)
{
    return a.similarity() > b.similarity();
}

// Returns an image the caller must free with MNLWImage::deleteImage, or null when there is no
// picture or its conversion fails.
MNLimage* MNLHelper::convertImage(const QImage* bitmap)
{
    if (!bitmap || bitmap->isNull())
        return nullptr;
    // The conversion keeps the first three bytes of each pixel: they must be R, G, B.
    const QImage::Format f = bitmap->format();
    // A picture already in R, G, B byte order is shared here, not copied; others are converted
    // first, since a BGRA layout, for one, would swap red and blue.
    QImage rgba = f == QImage::Format_RGBA8888 || f == QImage::Format_RGBA8888_Premultiplied || f == QImage::Format_RGBX8888
                      ? *bitmap
                      : bitmap->convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull())
        return nullptr;
    // The row stride is passed beside the width because rows may be wider than their pixels.
    // constBits() reads without detaching, where bits() would copy a shared picture.
    return MNLWImage::newImageWithWidth(rgba.width(), rgba.height(), 3, int32_t(rgba.bytesPerLine()), false,
                                        int64_t(rgba.sizeInBytes()), rgba.constBits());
}

// Truncates the eight coordinates toward zero (10.9 becomes 10, -0.5 becomes 0) and returns null
// if even one is out of range. The caller frees the result with deletePosition.
MNLfacePosition* MNLHelper::newPosition(const FacePosition* facePos)
{
    if (!facePos)
        return nullptr;
    // Filled on the stack first, so a refused coordinate returns before anything is allocated.
    MNLfacePosition corners {};
    if (!truncated(facePos->leftTop().x(), &corners.leftTopX)
        || !truncated(facePos->leftTop().y(), &corners.leftTopY)
        || !truncated(facePos->rightTop().x(), &corners.rightTopX)
        || !truncated(facePos->rightTop().y(), &corners.rightTopY)
        || !truncated(facePos->leftBottom().x(), &corners.leftBottomX)
        || !truncated(facePos->leftBottom().y(), &corners.leftBottomY)
        || !truncated(facePos->rightBottom().x(), &corners.rightBottomX)
        || !truncated(facePos->rightBottom().y(), &corners.rightBottomY))
        return nullptr;
    std::unique_ptr<uint8_t[]> block;
    if (!FaceImageUtility::getBuffer(sizeof(MNLfacePosition), &block))
        return nullptr;
    std::memcpy(block.get(), &corners, sizeof corners);
    return reinterpret_cast<MNLfacePosition*>(block.release());
}

void MNLHelper::deletePosition(MNLfacePosition* position)
{
    // The block came from the face-image utilities' buffers, as bytes.
    delete[] reinterpret_cast<uint8_t*>(position);
}

// Works on corners that newPosition has already truncated, and truncates again: 101.7 is stored as
// 101, and a scale of 0.5 makes it 50.
void MNLHelper::transformFacePositionWithScale(MNLfacePosition* position, float scale)
{
    if (!position)
        return;
    forEachCorner(position, [scale](int32_t& x, int32_t& y) {
        x = truncatedOrClamped(double(x) * double(scale));
        y = truncatedOrClamped(double(y) * double(scale));
    });
}

void MNLHelper::transformFacePositionWithPosition(MNLfacePosition* position, QPointF offset)
{
    if (!position)
        return;
    forEachCorner(position, [offset](int32_t& x, int32_t& y) {
        // The sum is made in double, so it cannot overflow int32 before it is clamped.
        x = truncatedOrClamped(double(x) + offset.x());
        y = truncatedOrClamped(double(y) + offset.y());
    });
}

// Cuts a face from the picture at its own size: `scale` applies to the position alone, and the
// caller's `facePos` stays scaled afterwards, so passing it in again would scale it twice. On
// success the caller owns the face image and frees it with deleteNormalizeFaceImage.
uint32_t MNLHelper::faceImageWithImageRep(const QImage* bitmap, MNLfacePosition* facePos, float scale,
                                          MNLfaceImage** faceImage)
{
    if (!bitmap || bitmap->isNull() || !facePos || !faceImage)
        return 3;
    MNLfaceImage* face = MNLWImage::createNormalizeFaceImage();
    if (!face)
        return 3;
    MNLimage* source = convertImage(bitmap);
    if (!source) {
        MNLWImage::deleteNormalizeFaceImage(face);
        return 3;
    }
    // Done after both allocations, so a failure up to here leaves the caller's position as it was.
    transformFacePositionWithScale(facePos, scale);
    const uint32_t rc = MNLWrapper::mnlGetFaceImage(source, facePos, face);
    if (rc != 0) {
        MNLWImage::deleteNormalizeFaceImage(face);
        *faceImage = nullptr;
    } else {
        *faceImage = face;
    }
    MNLWImage::deleteImage(source);
    return rc;
}

// Expects its callers to have checked both pointers and the picture. On 0 the caller owns
// `*position`, while the picture stays in t_prepared for this thread's next face.
uint32_t MNLHelper::preparePicture(const QImage* bitmap, const FacePosition* facePos, MNLfacePosition** position)
{
    const double scale = FaceImageUtility::calcScaleWithNowSize(QSizeF(bitmap->width(), bitmap->height()),
                                                                QSizeF(kMinSide, kMinSide), QSizeF(kMaxSide, kMaxSide));
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scale >= DBL_MIN))
        return 3;
    // The library takes sides of 96 to 6000 pixels only; a picture that cannot be brought
    // there (one side too small and the other too large) is refused before it is drawn.
    const double w = std::floor(bitmap->width() * scale), h = std::floor(bitmap->height() * scale);
    // A 12000 x 100 picture, for example, needs a scale of 0.5 or less to fit 6000, which leaves
    // its short side at 50.
    if (w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide)
        return 3;
    // cacheKey() changes when a picture's pixels are altered and is shared by its plain copies, so
    // edited pixels are converted again but a copied QImage is not.
    if (t_prepared.source == nullptr || t_prepared.key != bitmap->cacheKey() || t_prepared.scale != scale) {
        // Freed before the new conversion, so two full-size pictures are not held at once, and a
        // failure below leaves the cache empty rather than pointing at the old picture.
        t_prepared.release();
        const QImage scaled = FaceImageUtility::scaledImageWithNormalImage(*bitmap, scale);
        if (scaled.isNull())
            return 3;
        t_prepared.source = convertImage(&scaled);
        if (!t_prepared.source)
            return 3;
        // Set only once the source exists, so the key and scale describe a picture that is really
        // there.
        t_prepared.key = bitmap->cacheKey();
        t_prepared.scale = scale;
    }
    *position = newPosition(facePos);
    if (!*position)
        return 3;
    // The corners get the same scale as the picture, or the box would miss the face: at 0.75 a
    // corner at x = 1000 moves to 750.
    transformFacePositionWithScale(*position, float(scale));
    return 0;
}

// Leaves `*face` untouched when the picture or position is refused, so callers start it at null.
// On success they own the face image.
uint32_t MNLHelper::prepareFace(const QImage* bitmap, const FacePosition* facePos, MNLfaceImage** face)
{
    MNLfacePosition* position = nullptr;
    if (const uint32_t rc = preparePicture(bitmap, facePos, &position))
        return rc;
    MNLfaceImage* made = MNLWImage::createNormalizeFaceImage();
    uint32_t rc = 3;
    if (made) {
        // The source belongs to t_prepared and is not deleted here, unlike in
        // faceImageWithImageRep, which converts its own.
        rc = MNLWrapper::mnlGetFaceImage(t_prepared.source, position, made);
        if (rc != 0) {
            MNLWImage::deleteNormalizeFaceImage(made);
            made = nullptr;
        }
    }
    *face = made;
    deletePosition(position);
    return rc;
}

// Works from the thread's prepared picture and a local buffer, without loading a record or going
// through a normalized face image. `feature` is written only on success.
uint32_t MNLHelper::featureAhead(const QImage* bitmap, const FacePosition* facePos, QByteArray* feature)
{
    if (!bitmap || bitmap->isNull() || !facePos || !feature)
        return 3;
    MNLfacePosition* position = nullptr;
    if (const uint32_t rc = preparePicture(bitmap, facePos, &position))
        return rc;
    // Larger than any engine's feature: the library says how much of it it wrote.
    std::vector<uint8_t> buffer(4096);
    int32_t actual = 0;
    const uint32_t rc = MNLWrapper::mnlExtractFeatureOfPicture(t_prepared.source, position, int32_t(buffer.size()),
                                                               buffer.data(), &actual);
    deletePosition(position);
    if (rc != 0)
        return rc;
    *feature = QByteArray(reinterpret_cast<const char*>(buffer.data()), std::clamp(actual, 0, int32_t(buffer.size())));
    return 0;
}

// Takes the feature where mnlInfo takes a picture; the walk over the records, and so the order of
// the list, is the same.
uint32_t MNLHelper::mnlInfoWithFeature(const QByteArray& feature, QList<MNLWSimilarity>* simiArray,
                                       int32_t* personIdCount)
{
    if (feature.isEmpty() || !simiArray || !personIdCount)
        return 3;
    QList<MNLWSimilarity> list;
    int32_t count = 0;
    const uint32_t rc = similarities(nullptr, &feature, &list, &count);
    if (rc == 0) {
        *simiArray = std::move(list);
        *personIdCount = count;
    }
    return rc;
}

// All or nothing: the results are gathered in locals and moved out only when both the similarities
// and the feature succeeded, so a failed call leaves the caller's three outputs unchanged.
uint32_t MNLHelper::mnlInfo(const QImage* bitmap, const FacePosition* facePos, QList<MNLWSimilarity>* simiArray,
                            QByteArray* feature, int32_t* personIdCount)
{
    if (!bitmap || bitmap->isNull() || !facePos || !simiArray || !feature || !personIdCount)
        return 3;
    MNLfaceImage* face = nullptr;
    uint32_t rc = prepareFace(bitmap, facePos, &face);
    QList<MNLWSimilarity> list;
    QByteArray bytes;
    int32_t count = 0;
    if (rc == 0)
        rc = calcSimilarity(face, &list, &count);
    if (rc == 0)
        rc = extractFeature(face, &bytes);
    if (rc == 0) {
        *simiArray = std::move(list);
        *feature = std::move(bytes);
        *personIdCount = count;
    }
    MNLWImage::deleteNormalizeFaceImage(face);
    return rc;
}

// Walks no records, so the active record stays the active one, which mnlInfo does not promise.
uint32_t MNLHelper::featureWithImage(const QImage* bitmap, const FacePosition* facePos, QByteArray* feature)
{
    if (!bitmap || bitmap->isNull() || !facePos || !feature)
        return 3;
    MNLfaceImage* face = nullptr;
    uint32_t rc = prepareFace(bitmap, facePos, &face);
    QByteArray bytes;
    if (rc == 0)
        rc = extractFeature(face, &bytes);
    if (rc == 0)
        *feature = std::move(bytes);
    MNLWImage::deleteNormalizeFaceImage(face);
    return rc;
}

uint32_t MNLHelper::calcSimilarity(const MNLfaceImage* face, QList<MNLWSimilarity>* simiArray, int32_t* personalIdCount)
{
    if (!face || !simiArray || !personalIdCount)
        return 3;
    return similarities(face, nullptr, simiArray, personalIdCount);
}

// Exactly one of `face` and `feature` is expected to be set. Each record is loaded in turn, so the
// active record afterwards is the last one visited, and callers must not count on the one they
// had.
uint32_t MNLHelper::similarities(const MNLfaceImage* face, const QByteArray* feature, QList<MNLWSimilarity>* simiArray,
                                 int32_t* personalIdCount)
{
    QList<MNLWSimilarity> list;
    int32_t total = 0;
    uint32_t status = 0;
    for (int32_t i = 0; i < mnlDataCount(); ++i) {
        if (const uint32_t rc = activateMnlData(i))
            return rc;
        int32_t n = 0;
        status = MNLWrapper::mnlGetPersonalIDCount(&n);
        if (status != 0 || n <= 0)
            continue;
        // One entry per person of the record, since the library gives one similarity for each
        // person at most.
        auto* entries = static_cast<tagMNLsimilarity*>(std::calloc(size_t(n), sizeof(tagMNLsimilarity)));
        if (!entries) {
            status = 5;
            continue;
        }
        int32_t actual = 0;
        status = face ? MNLWrapper::mnlCalcSimilarity(face, n, entries, &actual)
                      : MNLWrapper::mnlCalcSimilarityOfFeature(int32_t(feature->size()),
                                                               reinterpret_cast<const uint8_t*>(feature->constData()), n,
                                                               entries, &actual);
        if (status == 0) {
            actual = std::clamp(actual, 0, n);
            // Person ids repeat from record to record, so the record index goes into the id:
            // person 7 of record 2 becomes (2 << 32) | 7 = 8589934599.
            for (int32_t k = 0; k < actual; ++k)
                list.append(MNLWSimilarity(convertExternalPersonId(i, entries[k].personalID), entries[k].similarity));
            total += actual;
        }
        std::free(entries);
        // An engine that scores faces only says so at once.
        if (status == MNL_E_UNSUPPORTED)
            return status;
    }
    // checkRegisteredPerson relies on this order, as it looks at the first entry only. The stable
    // sort keeps ties in record order, so equal scores give the same winner each time.
    std::stable_sort(list.begin(), list.end(), compareSimilarities);
    *simiArray = std::move(list);
    *personalIdCount = total;
    return status;
}

// Asks the library for the feature size first, then keeps only the bytes it reports as written.
// Returns 5 when memory runs out, and leaves `feature` alone on any failure.
uint32_t MNLHelper::extractFeature(const MNLfaceImage* face, QByteArray* feature)
{
    if (!face || !feature)
        return 3;
    int32_t size = 0;
    if (const uint32_t rc = MNLWrapper::mnlGetFeatureSize(&size))
        return rc;
    if (size <= 0)
        return 3;
    auto* buffer = static_cast<uint8_t*>(std::calloc(size_t(size), 1));
    if (!buffer)
        return 5;
    int32_t actual = 0;
    const uint32_t rc = MNLWrapper::mnlExtractFeature(face, size, buffer, &actual);
    if (rc == 0)
        *feature = QByteArray(reinterpret_cast<const char*>(buffer), std::clamp(actual, 0, size));
    std::free(buffer);
    return rc;
}

// Judges the first entry only, so the list must be sorted as similarities() leaves it. When the
// best candidate fails its bar, the next one is not tried.
int64_t MNLHelper::checkRegisteredPerson(const QList<MNLWSimilarity>* simiArray, int32_t threshold,
                                         const QByteArray& probe)
{
    if (!simiArray || simiArray->isEmpty())
        return kNoPerson;
    const MNLWSimilarity& best = simiArray->first();
    const int32_t n = getFeatureIdCount(best.personalId());
    if (n < 0)
        return kNoPerson;
    bool bothSmall = false;
    std::optional<double> average;
    // Smallness matters only for a person of one feature, as matchBar ignores it for more; the
    // stored feature is read only once the probe itself proved small.
    if (n == 1 && smallFace(probe)) {
        const auto stored = getFeatures(best.personalId());
        bothSmall = stored && stored->size() == 1 && smallFace(stored->front());
    } else if (n > 1 && !probe.isEmpty() && int64_t(best.similarity()) > matchBar(threshold, n)) {
        // Reached only when the nearest feature already passes, which spares reading the stored
        // features of a candidate that would be refused anyway. Without a probe the average stays
        // unknown.
        if (const auto stored = getFeatures(best.personalId()))
            average = averageSimilarity(probe, *stored);
    }
    return matchesPerson(threshold, joinBar(threshold), best.similarity(), n, bothSmall, average) ? best.personalId()
                                                                                                   : kNoPerson;
}

// With a threshold of 60 and a join bar of 51.75, a person of three features whose nearest scores
// 65 is accepted at an average of 55 and refused at 50.
bool MNLHelper::matchesPerson(int32_t threshold, double joinBar, int32_t nearest, int32_t featureCount, bool bothSmall,
                              std::optional<double> average, int32_t smallMargin)
{
    // One stored feature alike is not enough for a person of several: a look-alike comes near
    // one of a person's faces, the person's own faces come near most of them.
    if (int64_t(nearest) <= matchBar(threshold, featureCount, bothSmall, smallMargin))
        return false;
    // An unknown average does not refuse the face: the nearest feature then decides alone.
    return featureCount <= 1 || !average || *average > joinBar;
}

// Features that cannot be compared are left out of the divisor too: scores of 70 and 50 beside one
// failed comparison average 60, not 40.
std::optional<double> MNLHelper::averageSimilarity(const QByteArray& probe, const QList<QByteArray>& features)
{
    int64_t sum = 0, counted = 0;
    for (const QByteArray& f : features) {
        int32_t s = 0;
        if (featureSimilarity(probe, f, &s) == 0)
            sum += s, ++counted;
    }
    // Keeps "nothing comparable" apart from a true average of 0, and avoids dividing by zero.
    if (counted == 0)
        return std::nullopt;
    return double(sum) / double(counted);
}

// An eye distance of exactly 40 is not small, and neither is one of 0 or less.
bool MNLHelper::smallFace(const QByteArray& feature)
{
    int32_t eyes = 0;
    return MNLWrapper::mnlGetFeatureEyeDistance(int32_t(feature.size()), reinterpret_cast<const uint8_t*>(feature.constData()),
                                                &eyes)
               == 0
           && eyes > 0 && eyes < kSmallFaceEyes;
}

// The bar must be exceeded, not just reached. At a threshold of 60 it is 60 for several features,
// 68 for one, and 79 for one when both faces are small. The sum is 64-bit so that a threshold near
// the int32 limit cannot wrap.
int64_t MNLHelper::matchBar(int32_t threshold, int32_t featureCount, bool bothSmall, int32_t smallMargin)
{
    // A dictionary person of one feature is one face seen once, and a small face, cut from a
    // group photo, mostly a stranger's; two such faces alike are the least evidence of one
    // person there is, and small faces of different people come nearer than large ones.
    if (featureCount > 1)
        return int64_t(threshold);
    return int64_t(threshold) + (bothSmall ? smallMargin : kSingleMargin);
}

// Takes the single-face bars from matchBar, so regrouping two persons of one feature each asks the
// same as matching a face to such a person. `smallMargin` moves only the small-face bar.
PersonRegrouping::Bars MNLHelper::regroupingBars(int32_t threshold, double joinBar, int32_t smallMargin)
{
    PersonRegrouping::Bars bars;
    bars.join = joinBar;
    bars.single = int32_t(matchBar(threshold, 1, false));
    bars.match = threshold;
    bars.smallSingle = int32_t(matchBar(threshold, 1, true, smallMargin));
    bars.small = smallFace;
    return bars;
}

PersonRegrouping::Bars MNLHelper::regroupingBars(int32_t threshold)
{
    return regroupingBars(threshold, joinBar(threshold));
}

double MNLHelper::joinBar(int32_t threshold)
{
    // bench/faceid calibrates it on real people: the middle of the bars from 0 up at which
    // their photos, and the same reduced to group-photo faces, are grouped without a fault,
    // at the shipped threshold.
    return double(threshold) - kJoinMargin;
}

// Only one length is passed for both features, so they must be equally long or the library would
// read past the shorter one. averageSimilarity skips pairs refused here.
uint32_t MNLHelper::featureSimilarity(const QByteArray& feature, const QByteArray& other, int32_t* similarity)
{
    if (!similarity || feature.isEmpty() || feature.size() != other.size())
        return 3;
    return MNLWrapper::mnlCalcFeatureSimilarity(int32_t(feature.size()), reinterpret_cast<const uint8_t*>(feature.constData()),
                                                reinterpret_cast<const uint8_t*>(other.constData()), similarity);
}

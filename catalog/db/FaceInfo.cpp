/*
 * Keeps one face's manual mark, seven points and feature bytes behind a mutex, and converts them
 * to and from a FacePosition and a keyed archive. Accessors hold the lock for one copy or
 * assignment, so a caller gets a whole value, but two calls in a row may see different states. The
 * coder methods write and read the fields; encodeFaceInfo and decodeFaceInfo wrap them in an
 * archive's bytes.
 */
#include "catalog/db/FaceInfo.h"

#include "catalog/db/CatalogArchive.h"
#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(FaceInfo, platform::Object)

namespace {

// Encoding and decoding both walk one table of these, so a point has the same key in both
// directions; a point without an entry would be lost in the archive.
struct PointKey {
    const char* key;
    FaceInfo::Point FaceInfo::Points::*member;
};

// The archive's order of the points.
constexpr PointKey kPointKeys[] = {
    {"leftTop", &FaceInfo::Points::leftTop},       {"leftBottom", &FaceInfo::Points::leftBottom},
    {"rightTop", &FaceInfo::Points::rightTop},     {"rightBottom", &FaceInfo::Points::rightBottom},
    {"leftEye", &FaceInfo::Points::leftEye},       {"rightEye", &FaceInfo::Points::rightEye},
    {"mouth", &FaceInfo::Points::mouth},
};

} // namespace

FaceInfo::FaceInfo(bool isManual, const Points& points, const QByteArray& feature)
    : m_isManual(isManual)
    , m_points(points)
    , m_feature(feature)
{
}

FaceInfo::FaceInfo(const FaceInfo& other)
    : platform::Object(other)
    , platform::Archivable(other)
{
    // A mutex cannot be copied, so the copy starts with its own. The fields are assigned in the
    // body because the other record's lock must be held first.
    std::lock_guard guard(other.m_lock);
    m_isManual = other.m_isManual;
    m_points = other.m_points;
    m_feature = other.m_feature;
}

FaceInfo::Points FaceInfo::pointsOf(const FacePosition& position)
{
    // Narrowing to float rounds: 1000.1 is kept as about 1000.09998, so a position read back may
    // differ slightly from the one given.
    auto point = [](const QPointF& p) { return Point{float(p.x()), float(p.y())}; };
    Points points;
    points.leftTop = point(position.leftTop());
    points.rightTop = point(position.rightTop());
    points.leftBottom = point(position.leftBottom());
    points.rightBottom = point(position.rightBottom());
    points.leftEye = point(position.leftEye());
    points.rightEye = point(position.rightEye());
    points.mouth = point(position.mouth());
    return points;
}

std::unique_ptr<FaceInfo> FaceInfo::initWithPosition(bool isManual, const FacePosition* position,
                                                     const QByteArray& feature)
{
    // Without a position all seven points are (0, 0), unlike setFacePosition, which then changes
    // nothing.
    return std::make_unique<FaceInfo>(isManual, position ? pointsOf(*position) : Points(), feature);
}

void FaceInfo::setFacePosition(const FacePosition* position)
{
    if (position)
        setPoints(pointsOf(*position));
}

std::shared_ptr<FacePosition> FaceInfo::facePosition() const
{
    // One snapshot keeps the seven points from the same state; separate accessor calls could mix
    // two.
    const Points p = points();
    auto position = std::make_shared<FacePosition>();
    auto qp = [](const Point& q) { return QPointF(q.x, q.y); };
    position->setLeftTop(qp(p.leftTop));
    position->setRightTop(qp(p.rightTop));
    position->setLeftBottom(qp(p.leftBottom));
    position->setRightBottom(qp(p.rightBottom));
    position->setLeftEye(qp(p.leftEye));
    position->setRightEye(qp(p.rightEye));
    position->setMouth(qp(p.mouth));
    return position;
}

bool FaceInfo::isManual() const
{
    std::lock_guard guard(m_lock);
    return m_isManual;
}

void FaceInfo::setIsManual(bool manual)
{
    std::lock_guard guard(m_lock);
    m_isManual = manual;
}

FaceInfo::Points FaceInfo::points() const
{
    std::lock_guard guard(m_lock);
    return m_points;
}

void FaceInfo::setPoints(const Points& points)
{
    std::lock_guard guard(m_lock);
    m_points = points;
}

QByteArray FaceInfo::feature() const
{
    std::lock_guard guard(m_lock);
    return m_feature;
}

void FaceInfo::setFeature(const QByteArray& feature)
{
    std::lock_guard guard(m_lock);
    m_feature = feature;
}

void FaceInfo::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The lock is not recursive, so the fields are read directly; calling points() or feature()
    // here would lock it twice.
    std::lock_guard guard(m_lock);
    coder.encodeValue(QStringLiteral("isManual"), m_isManual);
    for (const PointKey& k : kPointKeys) {
        const Point& p = m_points.*(k.member);
        coder.encodeValue(QString::fromLatin1(k.key), catalogarchive::pointString(p.x, p.y));
    }
    // A null feature gets no key, which initWithCoder turns back into a null one.
    if (!m_feature.isNull())
        coder.encodeValue(QStringLiteral("feature"), m_feature);
}

bool FaceInfo::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    std::lock_guard guard(m_lock);
    m_isManual = coder.decodeBool(QStringLiteral("isManual"), false);
    m_points = Points();
    for (const PointKey& k : kPointKeys) {
        Point p;
        // A failed parse resets both coordinates, so half a point is never kept.
        if (!catalogarchive::parsePoint(coder.decodeString(QString::fromLatin1(k.key)), &p.x, &p.y))
            p = Point();
        m_points.*(k.member) = p;
    }
    m_feature = coder.containsValue(QStringLiteral("feature")) ? coder.decodeBytes(QStringLiteral("feature"))
                                                               : QByteArray();
    return true;
}

QByteArray FaceInfo::encodeFaceInfo(const FaceInfo* info)
{
    return info ? catalogarchive::encode(*info, QStringLiteral("FaceInfo")) : QByteArray();
}

std::unique_ptr<FaceInfo> FaceInfo::decodeFaceInfo(const QByteArray& data)
{
    std::unique_ptr<platform::Object> object =
        catalogarchive::decode(data, QStringLiteral("FaceInfo"), QStringLiteral("FaceInfo"));
    if (auto* info = dynamic_cast<FaceInfo*>(object.get())) {
        // Ownership moves only after the cast has succeeded; otherwise object still deletes
        // whatever was decoded and the caller gets null.
        object.release();
        return std::unique_ptr<FaceInfo>(info);
    }
    return nullptr;
}

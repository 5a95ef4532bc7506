// What the catalog knows of one face, archived in the face information's sensing data under
// the root key "FaceInfo": whether the user drew it by hand, its four corners, eyes and mouth
// in picture pixels (single-precision), and its face-identification feature bytes.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QByteArray>

#include "common/image/FacePosition.h"

#include <memory>
#include <mutex>

class FaceInfo : public platform::Object, public platform::Archivable {
public:
    struct Point {
        float x = 0;
        float y = 0;
        bool operator==(const Point&) const = default;
    };
    // The seven points in the order of the shared face position record.
    struct Points {
        Point leftTop, rightTop, leftBottom, rightBottom, leftEye, rightEye, mouth;
        bool operator==(const Points&) const = default;
    };

    FaceInfo() = default;
    // The manual mark, the seven points and, when given, the feature.
    FaceInfo(bool isManual, const Points& points, const QByteArray& feature);
    // The manual mark, the seven points of `position` and, when given, the feature.
    static std::unique_ptr<FaceInfo> initWithPosition(bool isManual, const FacePosition* position,
                                                      const QByteArray& feature);
    FaceInfo(const FaceInfo& other);
    FaceInfo& operator=(const FaceInfo&) = delete;

    bool isManual() const;
    void setIsManual(bool manual);
    Points points() const;
    // Replaces the seven points and leaves the manual mark and the feature alone.
    void setPoints(const Points& points);
    // The same for the shared face position record; none leaves the record alone.
    void setFacePosition(const FacePosition* position);
    std::shared_ptr<FacePosition> facePosition() const;
    static Points pointsOf(const FacePosition& position);
    Point leftTop() const { return points().leftTop; }
    Point rightTop() const { return points().rightTop; }
    Point leftBottom() const { return points().leftBottom; }
    Point rightBottom() const { return points().rightBottom; }
    Point leftEye() const { return points().leftEye; }
    Point rightEye() const { return points().rightEye; }
    Point mouth() const { return points().mouth; }
    QByteArray feature() const;
    void setFeature(const QByteArray& feature);

    std::unique_ptr<FaceInfo> copy() const { return std::make_unique<FaceInfo>(*this); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // A missing point reads as (0, 0), a missing mark as not manual.
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    static QByteArray encodeFaceInfo(const FaceInfo* info);
    static std::unique_ptr<FaceInfo> decodeFaceInfo(const QByteArray& data);

private:
    mutable std::mutex m_lock;
    bool m_isManual = false;
    Points m_points;
    QByteArray m_feature;
};

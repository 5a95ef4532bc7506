// One face in a picture: its four corners, two eyes and mouth in pixel coordinates of the
// stored picture, y growing downwards (the top corners have the smaller y). The box may be
// tilted with the face. Each point is read and written atomically, so one thread may read a
// position while another sets a point.
#pragma once

#include <QPointF>
#include <QRectF>

#include <atomic>
#include <cstdint>
#include <memory>

class FacePosition {
public:
    FacePosition() = default;
    FacePosition(const FacePosition& other);
    FacePosition& operator=(const FacePosition& other);
    // From a rectangle on a view whose origin is at the lower left, `viewHeight` high.
    static std::shared_ptr<FacePosition> initWithTrimRectOnView(const QRectF& rect, int viewHeight);

    QPointF leftTop() const { return get(m_leftTop); }
    QPointF rightTop() const { return get(m_rightTop); }
    QPointF leftBottom() const { return get(m_leftBottom); }
    QPointF rightBottom() const { return get(m_rightBottom); }
    QPointF leftEye() const { return get(m_leftEye); }
    QPointF rightEye() const { return get(m_rightEye); }
    QPointF mouth() const { return get(m_mouth); }
    void setLeftTop(const QPointF& p) { set(m_leftTop, p); }
    void setRightTop(const QPointF& p) { set(m_rightTop, p); }
    void setLeftBottom(const QPointF& p) { set(m_leftBottom, p); }
    void setRightBottom(const QPointF& p) { set(m_rightBottom, p); }
    void setLeftEye(const QPointF& p) { set(m_leftEye, p); }
    void setRightEye(const QPointF& p) { set(m_rightEye, p); }
    void setMouth(const QPointF& p) { set(m_mouth, p); }

    bool operator==(const FacePosition& other) const;

private:
    // A point is two single-precision numbers packed into one word.
    using Point = std::atomic<uint64_t>;
    static QPointF get(const Point& p);
    static void set(Point& p, const QPointF& value);

    Point m_leftTop {0};
    Point m_rightTop {0};
    Point m_leftBottom {0};
    Point m_rightBottom {0};
    Point m_leftEye {0};
    Point m_rightEye {0};
    Point m_mouth {0};
};

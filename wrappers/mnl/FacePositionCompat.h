// The face position shared by face sensing, the catalog and this wrapper. It belongs to
// the shared services (common/image/FacePosition.h); until that class is there, a
// stand-in with the same seven points is declared here. pointX/pointY read a point
// whether it is a Qt point (x()) or a plain pair (x).
#pragma once

#if __has_include("common/image/FacePosition.h")
#include "common/image/FacePosition.h"
#else
class FacePosition {
public:
    struct Point {
        float x = 0;
        float y = 0;
    };

    Point leftTop() const { return m_points[0]; }
    Point rightTop() const { return m_points[1]; }
    Point leftBottom() const { return m_points[2]; }
    Point rightBottom() const { return m_points[3]; }
    Point leftEye() const { return m_points[4]; }
    Point rightEye() const { return m_points[5]; }
    Point mouth() const { return m_points[6]; }
    void setLeftTop(Point p) { m_points[0] = p; }
    void setRightTop(Point p) { m_points[1] = p; }
    void setLeftBottom(Point p) { m_points[2] = p; }
    void setRightBottom(Point p) { m_points[3] = p; }
    void setLeftEye(Point p) { m_points[4] = p; }
    void setRightEye(Point p) { m_points[5] = p; }
    void setMouth(Point p) { m_points[6] = p; }

private:
    Point m_points[7] {};
};
#endif

namespace mnlw {

template <class P>
double pointX(const P& p)
{
    if constexpr (requires { p.x(); })
        return double(p.x());
    else
        return double(p.x);
}

template <class P>
double pointY(const P& p)
{
    if constexpr (requires { p.y(); })
        return double(p.y());
    else
        return double(p.y);
}

} // namespace mnlw

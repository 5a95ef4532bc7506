/*
 * Stores each point of a face as one 64-bit word, x in the upper half and y in the lower, and
 * builds, copies and compares whole positions through those point accessors. A reader therefore
 * gets an x and a y that were set together. The seven points are separate words, so a copy or
 * comparison made while another thread sets points may see some old and some new.
 */
#include "common/image/FacePosition.h"

#include <cmath>
#include <cstring>

QPointF FacePosition::get(const Point& p)
{
    const uint64_t word = p.load(std::memory_order_acquire);
    const uint32_t xbits = uint32_t(word >> 32);
    const uint32_t ybits = uint32_t(word);
    float x, y;
    // The bits are copied, not converted: a numeric cast of the word would give a different
    // number.
    std::memcpy(&x, &xbits, 4);
    std::memcpy(&y, &ybits, 4);
    return QPointF(x, y);
}

void FacePosition::set(Point& p, const QPointF& value)
{
    const float x = float(value.x());
    const float y = float(value.y());
    uint32_t xbits, ybits;
    std::memcpy(&xbits, &x, 4);
    std::memcpy(&ybits, &y, 4);
    p.store((uint64_t(xbits) << 32) | ybits, std::memory_order_release);
}

// Atomics cannot be copied, so the points start at zero and are then assigned one by one.
FacePosition::FacePosition(const FacePosition& other)
{
    *this = other;
}

FacePosition& FacePosition::operator=(const FacePosition& other)
{
    if (this != &other) {
        setLeftTop(other.leftTop());
        setRightTop(other.rightTop());
        setLeftBottom(other.leftBottom());
        setRightBottom(other.rightBottom());
        setLeftEye(other.leftEye());
        setRightEye(other.rightEye());
        setMouth(other.mouth());
    }
    return *this;
}

std::shared_ptr<FacePosition> FacePosition::initWithTrimRectOnView(const QRectF& rect, int viewHeight)
{
    auto position = std::make_shared<FacePosition>();
    const double x0 = std::trunc(rect.x());
    // Flips y and makes the far edges inclusive: a height of 100 and a rectangle at y 10, 20 high,
    // give top 100 - 29 = 71 and bottom 90. The eyes and mouth stay at (0, 0).
    const double top = std::trunc(viewHeight - (rect.y() + rect.height() - 1));
    const double bottom = std::trunc(viewHeight - rect.y());
    const double right = std::trunc(x0 + rect.width() - 1);
    position->setLeftTop(QPointF(x0, top));
    position->setRightTop(QPointF(right, top));
    position->setLeftBottom(QPointF(x0, bottom));
    position->setRightBottom(QPointF(right, bottom));
    return position;
}

bool FacePosition::operator==(const FacePosition& other) const
{
    return leftTop() == other.leftTop() && rightTop() == other.rightTop() && leftBottom() == other.leftBottom()
        && rightBottom() == other.rightBottom() && leftEye() == other.leftEye() && rightEye() == other.rightEye()
        && mouth() == other.mouth();
}

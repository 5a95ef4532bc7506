/*
 * Turns clock ticks into values: updateCurrentTime divides the time by the duration, and
 * setCurrentProgress mirrors the result if reversed and interpolates from it. The alpha and frame
 * setters store a value before telling its observer. The delegate is called last, so it can
 * already read both new values from the animation.
 */
#include "common/ui/GXFadeAnimation.h"

GXFadeAnimation::GXFadeAnimation(QObject* parent)
    : QAbstractAnimation(parent)
{
}

void GXFadeAnimation::setCurrentProgress(float progress)
{
    const float value = m_reverse ? 1.0f - progress : progress;
    if (m_animationType & kAnimateAlpha)
        setAlphaValue(value);
    if (m_animationType & kAnimateFrame) {
        const QRectF& s = m_startFrame;
        const QRectF& e = m_endFrame;
        setFrame(QRectF(s.x() + (e.x() - s.x()) * value, s.y() + (e.y() - s.y()) * value,
                        s.width() + (e.width() - s.width()) * value, s.height() + (e.height() - s.height()) * value));
    }
    if (m_delegate)
        m_delegate->animationValueForProgress(this, value);
}

float GXFadeAnimation::currentProgress() const
{
    return float(currentTime()) / float(m_duration);
}

void GXFadeAnimation::setAlphaValue(float value)
{
    m_alphaValue = value;
    if (m_alphaObserver)
        m_alphaObserver(value);
}

void GXFadeAnimation::setFrame(const QRectF& frame)
{
    m_frame = frame;
    if (m_frameObserver)
        m_frameObserver(frame);
}

void GXFadeAnimation::setReverse(bool reverse)
{
    const bool old = m_reverse;
    m_reverse = reverse;
    // Mirroring the clock keeps the value steady: at 200 of 500 ms the value is 0.4, and after the
    // turn 300 ms gives 1 - 0.6, again 0.4.
    if (old != reverse && state() == QAbstractAnimation::Running)
        setCurrentTime(m_duration - currentTime());
}

void GXFadeAnimation::updateCurrentTime(int currentTime)
{
    setCurrentProgress(float(currentTime) / float(m_duration));
}

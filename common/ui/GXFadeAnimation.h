// A timed animation that drives an alpha value and a frame from their start to their end (or
// back, with `reverse`) for fading and moving views. Views follow it through the value
// callbacks or in the delegate's callback. Turning `reverse` over while it runs continues
// from the mirrored point, so a fade-in cut short fades out from where it was.
#pragma once

#include <QAbstractAnimation>
#include <QRectF>

#include <functional>

class GXFadeAnimation;

class IGXFadeAnimationDelegate {
public:
    virtual ~IGXFadeAnimationDelegate() = default;
    // Told of every value; the answer is not used.
    virtual float animationValueForProgress(GXFadeAnimation* animation, float value) = 0;
};

class GXFadeAnimation : public QAbstractAnimation {
public:
    static constexpr int kAnimateAlpha = 0x1;
    static constexpr int kAnimateFrame = 0x2;

    explicit GXFadeAnimation(QObject* parent = nullptr);

    // The value for progress p (0 to 1): 1 - p with `reverse`, else p, applied to the alpha
    // value and the frame as `animationType` says.
    void setCurrentProgress(float progress);
    // The progress of the running animation (0 to 1), from its clock.
    float currentProgress() const;

    // Milliseconds; 500 unless set.
    int duration() const override { return m_duration; }
    void setDuration(int milliseconds) { m_duration = milliseconds > 0 ? milliseconds : 1; }

    float alphaValue() const { return m_alphaValue; }
    void setAlphaValue(float value);
    bool reverse() const { return m_reverse; }
    void setReverse(bool reverse);
    QRectF startFrame() const { return m_startFrame; }
    void setStartFrame(const QRectF& frame) { m_startFrame = frame; }
    QRectF endFrame() const { return m_endFrame; }
    void setEndFrame(const QRectF& frame) { m_endFrame = frame; }
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    int animationType() const { return m_animationType; }
    void setAnimationType(int type) { m_animationType = type; }

    IGXFadeAnimationDelegate* delegate() const { return m_delegate; }
    void setDelegate(IGXFadeAnimationDelegate* delegate) { m_delegate = delegate; }
    // Observers of the two driven values, told on every change made through the setters.
    void setAlphaValueObserver(std::function<void(float)> observer) { m_alphaObserver = std::move(observer); }
    void setFrameObserver(std::function<void(const QRectF&)> observer) { m_frameObserver = std::move(observer); }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    float m_alphaValue = 0.0f;
    bool m_reverse = false;
    QRectF m_startFrame;
    QRectF m_endFrame;
    QRectF m_frame;
    int m_animationType = kAnimateAlpha;
    int m_duration = 500;
    IGXFadeAnimationDelegate* m_delegate = nullptr;
    std::function<void(float)> m_alphaObserver;
    std::function<void(const QRectF&)> m_frameObserver;
};

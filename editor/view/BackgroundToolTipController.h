// The small pale-yellow tip shown while the pointer rests on a page's photo background: it
// appears after a delay near the pointer, fades out by itself after ten seconds or when the
// pointer leaves, and goes at once when the user starts doing something else. One per edit
// screen; main thread only.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

class QLabel;
#include <QPropertyAnimation>
class QWidget;

class BackgroundToolTipController : public QObject {
    Q_OBJECT
public:
    static constexpr int kShowDelayMs = 1500;
    static constexpr int kReshowDelayMs = 250;
    static constexpr int kVisibleMs = 10000;
    static constexpr int kFadeMs = 700;
    static constexpr int kTextWidth = 245;

    BackgroundToolTipController();
    ~BackgroundToolTipController() override;

    // The object the tip is asked for stands as an identity only.
    void showToolTipAfterDelayed(const void* target);
    // The pending request's work: shows the tip beside the pointer when the application is active.
    void showToolTip();
    // Stops a pending show and fades out; the next request for the same object shows again.
    void hideToolTipWithFadeOut();
    // Stops a pending show and closes the tip now (the target is kept).
    void hideToolTipImmediately();
    void fadeOutToolTip();

    // Where the tip goes for a pointer position: below and right of it, above it when it
    // would leave the screen at the bottom, and pulled in at the right edge.
    static QPoint toolTipOrigin(const QPoint& mouse, const QSize& tipSize, const QRect& screen);

    QWidget* window() const { return m_window; }
    bool isVisible() const;
    bool isShowPending() const { return m_toolTipTimer.isActive(); }
    int pendingShowInterval() const { return m_toolTipTimer.interval(); }
    bool isFadeOutPending() const { return m_fadeTimer.isActive(); }
    bool isFading() const { return m_animation != nullptr; }
    const void* targetView() const { return m_targetView; }

protected:
    virtual bool isApplicationActive() const;
    virtual QPoint mousePosition() const;
    virtual QRect screenFrame() const;

private:
    void stopAnimation();
    void closeWindow();

    QPointer<QWidget> m_window;
    QLabel* m_textView = nullptr;
    const void* m_targetView = nullptr;
    const void* m_pendingView = nullptr;
    QTimer m_toolTipTimer;
    QTimer m_fadeTimer;
    QPointer<QPropertyAnimation> m_animation;
};

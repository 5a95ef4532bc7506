/*
 * Shows one reusable tip window, driven by two single-shot timers and an opacity animation. A
 * request starts the delay timer, whose timeout places and shows the window and starts the visible
 * timer; that one's timeout starts the fade, and the end of the fade hides the window. The pending
 * target becomes the current target only when the tip is really shown.
 */
#include "editor/view/BackgroundToolTipController.h"

#include "common/ui/InterfaceFont.h"
#include "editor/main/ResourceSelector.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

BackgroundToolTipController::BackgroundToolTipController()
{
    m_window = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_window->setObjectName(QStringLiteral("BackgroundToolTipWindow"));
    // The tip lies near the pointer and must not catch mouse events meant for the view below.
    m_window->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_textView = new QLabel(ResourceSelector::frameworkLocalizedString(QStringLiteral("ToolTipBackgroundImageInsert")));
    m_textView->setFont(interfaceFont(13));
    m_textView->setWordWrap(true);
    m_textView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textView->setMargin(2);
    // At most 245 wide, as high as the text needs.
    const QRect text = m_textView->fontMetrics().boundingRect(QRect(0, 0, kTextWidth - 4, 10000),
                                                                  Qt::TextWordWrap | Qt::AlignLeft, m_textView->text());
    // The text wraps at 241 pixels; the label's margin of 2 on each side brings the width to 245
    // at most.
    m_textView->setFixedSize(text.width() + 4, text.height() + 4);
    m_textView->setAutoFillBackground(true);
    QPalette palette = m_textView->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(1.0f, 1.0f, 202 / 255.0f, 1.0f));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_textView->setPalette(palette);
    layout->addWidget(m_textView);
    m_window->setFixedSize(m_window->sizeHint());

    m_toolTipTimer.setSingleShot(true);
    connect(&m_toolTipTimer, &QTimer::timeout, this, &BackgroundToolTipController::showToolTip);
    m_fadeTimer.setSingleShot(true);
    m_fadeTimer.setInterval(kVisibleMs);
    connect(&m_fadeTimer, &QTimer::timeout, this, &BackgroundToolTipController::fadeOutToolTip);
}

// The fade is stopped before the window it animates is deleted. The window has no parent, so it is
// deleted here.
BackgroundToolTipController::~BackgroundToolTipController()
{
    m_toolTipTimer.stop();
    m_fadeTimer.stop();
    stopAnimation();
    delete m_window.data();
}

bool BackgroundToolTipController::isVisible() const
{
    return m_window && m_window->isVisible();
}

bool BackgroundToolTipController::isApplicationActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

QPoint BackgroundToolTipController::mousePosition() const
{
    return QCursor::pos();
}

QRect BackgroundToolTipController::screenFrame() const
{
    // Uses the screen under the pointer, then the primary one; with no screen at all the rectangle
    // is empty.
    QScreen* screen = QGuiApplication::screenAt(mousePosition());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void BackgroundToolTipController::showToolTipAfterDelayed(const void* target)
{
    // A running delay is not restarted, and the current target is not asked for twice. The target
    // outlasts the tip's own fade, so the same object gets no new tip until hideToolTipWithFadeOut
    // clears it.
    if (m_toolTipTimer.isActive() || target == m_targetView)
        return;
    m_pendingView = target;
    m_toolTipTimer.start(isVisible() ? kReshowDelayMs : kShowDelayMs);
}

void BackgroundToolTipController::showToolTip()
{
    m_toolTipTimer.stop();
    if (isVisible()) {
        m_fadeTimer.stop();
        // A fading window is kept and made opaque again below; a fully visible one is hidden first
        // and shown anew.
        if (m_animation)
            stopAnimation();
        else
            closeWindow();
    }
    if (isApplicationActive() && m_window) {
        m_targetView = m_pendingView;
        m_window->move(toolTipOrigin(mousePosition(), m_window->size(), screenFrame()));
        m_window->setWindowOpacity(1.0);
        m_window->show();
        m_fadeTimer.start();
    }
    m_pendingView = nullptr;
}

QPoint BackgroundToolTipController::toolTipOrigin(const QPoint& mouse, const QSize& tipSize, const QRect& screen)
{
    // QRect's bottom and right are inclusive, hence the + 1. On a 1920 x 1080 screen at 0, 0 a 200
    // x 40 tip for pointer (1800, 1050) would end at y 1110 and x 2000, so it goes to (1720, 990).
    int y = mouse.y() + 20;
    if (y + tipSize.height() > screen.bottom() + 1)
        y = mouse.y() - (tipSize.height() + 20);
    int x = mouse.x();
    if (x + tipSize.width() > screen.right() + 1)
        x = screen.right() + 1 - tipSize.width();
    return { x, y };
}

void BackgroundToolTipController::fadeOutToolTip()
{
    if (!isVisible() || m_animation)
        return;
    m_fadeTimer.stop();
    auto* animation = new QPropertyAnimation(m_window, "windowOpacity", this);
    animation->setDuration(kFadeMs);
    animation->setEasingCurve(QEasingCurve::InCubic);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    connect(animation, &QPropertyAnimation::finished, this, [this] {
        // Clears m_animation first, since fadeOutToolTip refuses to start while it is set.
        stopAnimation();
        closeWindow();
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BackgroundToolTipController::hideToolTipWithFadeOut()
{
    m_toolTipTimer.stop();
    m_pendingView = nullptr;
    fadeOutToolTip();
    // Cleared even if no tip was visible, so the same object can ask again.
    m_targetView = nullptr;
}

void BackgroundToolTipController::hideToolTipImmediately()
{
    m_toolTipTimer.stop();
    m_pendingView = nullptr;
    m_fadeTimer.stop();
    stopAnimation();
    closeWindow();
}

void BackgroundToolTipController::stopAnimation()
{
    if (!m_animation)
        return;
    QPropertyAnimation* animation = m_animation;
    m_animation = nullptr;
    // Disconnected before stopping, so that the finished handler cannot hide a window showToolTip
    // is about to reuse. The animation deletes itself once stopped.
    animation->disconnect(this);
    animation->stop();
}

void BackgroundToolTipController::closeWindow()
{
    if (m_window)
        m_window->hide();
}

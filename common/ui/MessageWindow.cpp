#include "common/ui/MessageWindow.h"

#include "common/ui/UiText.h"

#include "platform/core/QuitOnSignals.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr Qt::WindowFlags kBaseFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

MessageWindow::MessageWindow(QWidget* parent)
    : QDialog(parent, kBaseFlags | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MessageWindow"));
    setWindowTitle(QStringLiteral(" "));
    setSizeGripEnabled(false);

    m_message1 = new QLabel(this);
    m_message1->setObjectName(QStringLiteral("message1"));
    m_message1->setTextFormat(Qt::PlainText);
    QFont bold = m_message1->font();
    bold.setBold(true);
    m_message1->setFont(bold);
    m_message2 = new QLabel(this);
    m_message2->setObjectName(QStringLiteral("message2"));
    m_message2->setTextFormat(Qt::PlainText);
    m_message2->setWordWrap(true);
    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("indicator"));
    m_indicator->setTextVisible(false);
    m_cancelButton = new QPushButton(uitext::text(QStringLiteral("MessageWindowCancelButton")), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Return on the focused Cancel presses it, as Space does.
    m_cancelButton->setAutoDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(8);
    layout->addWidget(m_message1);
    layout->addWidget(m_message2);
    layout->addSpacing(4);
    layout->addWidget(m_indicator);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setFixedWidth(440);
}

bool MessageWindow::windowShouldClose()
{
    if (m_cancelButton->isEnabled())
        m_cancelButton->click();
    return false;
}

void MessageWindow::closeEvent(QCloseEvent* event)
{
    // The controller hides the window when the work is done; any close is the user's.
    windowShouldClose();
    event->ignore();
    // A quit the system asked for (SIGTERM, the session ending) stops at this refusal, which
    // cancelled the work; it goes ahead once the work has stopped and the window goes.
    if (platform::QuitOnSignals::wasAsked())
        m_refusedQuit = true;
}

void MessageWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (m_refusedQuit && !event->spontaneous()) {
        m_refusedQuit = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

void MessageWindow::reject()
{
    // Escape is the Cancel button's key, and does nothing while that button is hidden.
    if (!m_cancelButton->isHidden())
        windowShouldClose();
}

void MessageWindow::setCloseBoxVisible(bool visible)
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowCloseButtonHint, visible);
    if (flags == windowFlags())
        return;
    if (isVisible() && windowHandle()) {
        // setWindowFlags would hide the window, which ends a running modal loop.
        overrideWindowFlags(flags);
        windowHandle()->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

bool MessageWindow::isCloseBoxVisible() const
{
    return windowFlags().testFlag(Qt::WindowCloseButtonHint);
}

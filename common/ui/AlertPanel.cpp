/*
 * Builds a modal-style alert of an icon, a message and one to three buttons, and closes it with a
 * result code that tells which button was chosen. create() checks the icon type before it
 * constructs the panel, addButton() ties each button to its code through done(), and reject()
 * turns a dismissal into one of the same codes. The panel has no parent, so the caller must see to
 * its deletion.
 */
#include "common/ui/AlertPanel.h"

#include "common/ui/UiText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

AlertPanel* AlertPanel::create(int iconType, const QString& message, const QString& defaultTitle,
                               const QString& alternateTitle, const QString& otherTitle)
{
    // Types 0, 1 and 2 show a warning, critical or information icon; for any other number the
    // caller gets null and must check for it.
    if (iconType < 0 || iconType > 2)
        return nullptr;
    return new AlertPanel(iconType, message, defaultTitle, alternateTitle, otherTitle);
}

AlertPanel::AlertPanel(int iconType, const QString& message, const QString& defaultTitle,
                       const QString& alternateTitle, const QString& otherTitle)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_iconType(iconType)
{
    setObjectName(QStringLiteral("AlertPanel"));
    // The program's name: a title line of a blank left the alert nameless in window lists (and
    // apart from the main window's own title).
    setWindowTitle(QStringLiteral("%1 Alert").arg(QGuiApplication::applicationDisplayName()));

    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxWarning;
    if (iconType == 1)
        pixmap = QStyle::SP_MessageBoxCritical;
    else if (iconType == 2)
        pixmap = QStyle::SP_MessageBoxInformation;
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    // Half as large again as the style's message box icon: 32 pixels become 48.
    icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(extent * 3 / 2, extent * 3 / 2));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    // Markup characters in the message are shown as they are, not interpreted.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setText(message);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setMinimumWidth(300);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Buttons right to left: default, alternate, other (the other button stands apart on the left).
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(8);
    // A null title means no button, while an empty but non-null one still makes a button with no
    // text.
    if (!otherTitle.isNull()) {
        m_other = addButton(otherTitle, kOtherReturn, "otherButton");
        m_buttons->addStretch(1);
    } else {
        m_buttons->addStretch(1);
    }
    if (!alternateTitle.isNull())
        m_alternate = addButton(alternateTitle, kAlternateReturn, "alternateButton");
    m_default = addButton(defaultTitle.isNull() ? uitext::text(QStringLiteral("AlertStandardDefaultButton")) : defaultTitle,
                          kDefaultReturn, "defaultButton");
    m_default->setDefault(true);
    m_default->setFocus();

    auto* text = new QVBoxLayout;
    text->addWidget(m_message, 1);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(top);
    layout->addLayout(m_buttons);
    // Ties the window's size to what the layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* AlertPanel::addButton(const QString& title, int code, const char* name)
{
    auto* button = new QPushButton(title, this);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(88);
    connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
    m_buttons->addWidget(button);
    return button;
}

void AlertPanel::makeAlternateTheReturnButton()
{
    if (!m_alternate)
        return;
    m_default->setDefault(false);
    // An auto-default button becomes the Return button again when it gets the focus, so clearing
    // the default flag alone would not last.
    m_default->setAutoDefault(false);
    m_alternate->setDefault(true);
    m_alternate->setFocus();
}

void AlertPanel::reject()
{
    // Escape gives the alternate code if there is such a button, else the default one, so callers
    // never get QDialog's own rejected result from it.
    done(m_alternate ? kAlternateReturn : kDefaultReturn);
}

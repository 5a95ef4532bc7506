#include "addons/PhotoSharing/view/CopyrightWindow.h"

#include "addons/PhotoSharing/view/PhotoSharingUtility.h"
#include "common/ui/InterfaceFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CopyrightWindow::CopyrightWindow(std::function<void(bool)> noMore)
    : m_image(new QLabel)
    , m_message(new QLabel)
    , m_check(new QCheckBox)
    , m_noMore(std::move(noMore))
{
    setObjectName(QStringLiteral("copyrightWindow"));
    setWindowTitle(PhotoSharingUtility::localizedStringForKey(QStringLiteral("UI0001")));
    m_image->setPixmap(getIconImage(64));
    m_image->setAlignment(Qt::AlignTop);
    m_message->setText(PhotoSharingUtility::localizedStringForKey(QStringLiteral("CopyrightNotice")));
    m_message->setWordWrap(true);
    m_message->setFont(interfaceFont(17));
    m_message->setMinimumWidth(380);
    m_check->setText(PhotoSharingUtility::localizedStringForKey(QStringLiteral("CopyrightNoMore")));
    m_check->setObjectName(QStringLiteral("noMoreCheck"));
    auto* ok = new QPushButton(PhotoSharingUtility::localizedStringForKey(QStringLiteral("UI0033")));
    ok->setObjectName(QStringLiteral("okButton"));
    // The default button also answers to the Return key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { okAction(); });

    auto* row = new QHBoxLayout;
    row->addWidget(m_image);
    auto* text = new QVBoxLayout;
    text->addWidget(m_message);
    text->addWidget(m_check);
    row->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

void CopyrightWindow::okAction()
{
    // The callback may be empty, and calling an empty std::function throws. It runs before done(),
    // so the choice is stored by the time the modal loop ends.
    if (m_noMore)
        m_noMore(m_check->isChecked());
    done(1);
    hide();
}

void CopyrightWindow::closeEvent(QCloseEvent* event)
{
    // Closing is the OK button; the close is taken, so that a quit asked meanwhile goes on.
    okAction();
    event->accept();
}

QPixmap CopyrightWindow::getIconImage(int size)
{
    const QIcon appIcon = QApplication::windowIcon();
    const QIcon caution = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QPixmap cautionImage = caution.pixmap(size, size);
    // A style may have no warning picture; the application's icon then fills the whole size.
    if (cautionImage.isNull())
        return appIcon.pixmap(size, size);
    QPixmap icon(size, size);
    // A new pixmap has undefined content, which would show through the transparent parts of the
    // icons.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.drawPixmap(QRect(0, 0, size, size), cautionImage);
    // With size 64 the application's icon is drawn 32 by 32 at (32, 32). Without one, the caution
    // sign stands alone.
    if (!appIcon.isNull())
        painter.drawPixmap(QRect(size / 2, size / 2, size / 2, size / 2), appIcon.pixmap(size / 2, size / 2));
    return icon;
}

/*
 * Lays out a dialog in the constructor and hands it to ModalWindowController; derived classes then
 * fill the button row through addButton. The check box and the row are kept as plain pointers,
 * because the dialog owns them and they last only as long as it does.
 */
#include "addons/moviecapture/MovieCaptureMessageWindowController.h"

#include "addons/moviecapture/MovieCaptureUtility.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString text(const char* key)
{
    return MovieCaptureUtility::localizedStringFromBundle(QString::fromLatin1(key));
}

} // namespace

MovieCaptureMessageWindowController::MovieCaptureMessageWindowController(const QString& objectName,
                                                                         QStyle::StandardPixmap icon,
                                                                         const char* messageKey, int messageWidth)
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(text("IDS_MENU_TITLE"));
    auto* grid = new QGridLayout(dialog.get());
    auto* image = new QLabel(dialog.get());
    image->setPixmap(QApplication::style()->standardIcon(icon).pixmap(48, 48));
    // The icon spans both rows, so the check box lines up under the message and not under the
    // icon.
    grid->addWidget(image, 0, 0, 2, 1, Qt::AlignTop);
    auto* message = new QLabel(text(messageKey), dialog.get());
    message->setWordWrap(true);
    message->setMinimumWidth(messageWidth);
    grid->addWidget(message, 0, 1);
    m_showAgainCheck = new QCheckBox(text("IDS_MSG_DO_NOT_SHOW_AGAIN"), dialog.get());
    m_showAgainCheck->setObjectName(QStringLiteral("showAgainCheck"));
    grid->addWidget(m_showAgainCheck, 1, 1);
    m_buttons = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes later buttons to the right
    // in the order they are added.
    m_buttons->addStretch();
    grid->addLayout(m_buttons, 2, 0, 1, 2);
    // This comes last because the move leaves `dialog` empty, and everything above still needs
    // dialog.get().
    setWindow(std::move(dialog));
}

MovieCaptureMessageWindowController::~MovieCaptureMessageWindowController() = default;

QPushButton* MovieCaptureMessageWindowController::addButton(const char* key)
{
    auto* button = new QPushButton(text(key), window());
    m_buttons->addWidget(button);
    return button;
}

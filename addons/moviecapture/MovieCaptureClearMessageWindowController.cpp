#include "addons/moviecapture/MovieCaptureClearMessageWindowController.h"

#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

QString text(const char* key)
{
    return MovieCaptureUtility::localizedStringFromBundle(QString::fromLatin1(key));
}

} // namespace

MovieCaptureClearMessageWindowController::MovieCaptureClearMessageWindowController()
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QStringLiteral("VideoClearMessageWindow"));
    dialog->setWindowTitle(text("IDS_MENU_TITLE"));
    auto* grid = new QGridLayout(dialog.get());
    auto* image = new QLabel(dialog.get());
    image->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    grid->addWidget(image, 0, 0, 2, 1, Qt::AlignTop);
    auto* message = new QLabel(text("IDS_MSG_CLEAR_CAPTURED_FRAMES"), dialog.get());
    message->setWordWrap(true);
    message->setMinimumWidth(340);
    grid->addWidget(message, 0, 1);
    m_showAgainCheck = new QCheckBox(text("IDS_MSG_DO_NOT_SHOW_AGAIN"), dialog.get());
    m_showAgainCheck->setObjectName(QStringLiteral("showAgainCheck"));
    grid->addWidget(m_showAgainCheck, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_noButton = new QPushButton(text("IDS_BUTTON_NO"), dialog.get());
    m_yesButton = new QPushButton(text("IDS_BUTTON_YES"), dialog.get());
    m_yesButton->setDefault(true);
    buttons->addWidget(m_noButton);
    buttons->addWidget(m_yesButton);
    grid->addLayout(buttons, 2, 0, 1, 2);
    QObject::connect(m_yesButton, &QPushButton::clicked, dialog.get(), [this] { yesButtonAction(); });
    QObject::connect(m_noButton, &QPushButton::clicked, dialog.get(), [this] { noButtonAction(); });
    setWindow(std::move(dialog));
}

MovieCaptureClearMessageWindowController::~MovieCaptureClearMessageWindowController() = default;

bool MovieCaptureClearMessageWindowController::showMessageDialog(int mode)
{
    m_showAgainCheckMode = mode;
    MovieCaptureSettings settings;
    if (settings.loadSettings()) {
        if (mode != 0 && mode != 1)
            return true;
        if (mode == 0 ? settings.neverShowMovieEditingClearMsg() : settings.neverShowLmqTerminateWhenEditingMsg())
            return true;
    }
    m_showAgainCheck->setChecked(false);
    m_pushButton = false;
    setParentWindow(nullptr);
    setCentering(true);
    showWindow();
    return m_pushButton;
}

void MovieCaptureClearMessageWindowController::yesButtonAction()
{
    MovieCaptureSettings settings;
    settings.loadSettings();
    const bool never = m_showAgainCheck->isChecked();
    if (m_showAgainCheckMode == 0)
        settings.setNeverShowMovieEditingClearMsg(never);
    else if (m_showAgainCheckMode == 1)
        settings.setNeverShowLmqTerminateWhenEditingMsg(never);
    settings.saveSettings();
    m_pushButton = true;
    stopModalWithCode(1);
}

void MovieCaptureClearMessageWindowController::noButtonAction()
{
    m_pushButton = false;
    stopModalWithCode(0);
}

#include "addons/moviecapture/MergeFrameMessageWindowController.h"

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

MergeFrameMessageWindowController::MergeFrameMessageWindowController()
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QStringLiteral("MergeFrameMessageWindow"));
    dialog->setWindowTitle(text("IDS_MENU_TITLE"));
    auto* grid = new QGridLayout(dialog.get());
    auto* image = new QLabel(dialog.get());
    image->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    grid->addWidget(image, 0, 0, 2, 1, Qt::AlignTop);
    auto* message = new QLabel(text("IDS_MSG_MERGE_FRAME_EXPLANATION"), dialog.get());
    message->setWordWrap(true);
    message->setMinimumWidth(360);
    grid->addWidget(message, 0, 1);
    m_showAgainCheck = new QCheckBox(text("IDS_MSG_DO_NOT_SHOW_AGAIN"), dialog.get());
    m_showAgainCheck->setObjectName(QStringLiteral("showAgainCheck"));
    grid->addWidget(m_showAgainCheck, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_okButton = new QPushButton(text("IDS_OK"), dialog.get());
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    buttons->addWidget(m_okButton);
    grid->addLayout(buttons, 2, 0, 1, 2);
    QObject::connect(m_okButton, &QPushButton::clicked, dialog.get(), [this] { ok(); });
    setWindow(std::move(dialog));
}

MergeFrameMessageWindowController::~MergeFrameMessageWindowController() = default;

void MergeFrameMessageWindowController::ok()
{
    MovieCaptureSettings settings;
    settings.loadSettings();
    settings.setNeverShowMergeFrameExplanationMsg(m_showAgainCheck->isChecked());
    settings.saveSettings();
    stopModalWithCode(1);
}

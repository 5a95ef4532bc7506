/*
 * Builds the explanation window with a default OK button, whose click stores the check box and
 * ends the modal window.
 */
#include "addons/moviecapture/MergeFrameMessageWindowController.h"

#include "addons/moviecapture/MovieCaptureSettings.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

MergeFrameMessageWindowController::MergeFrameMessageWindowController()
    : MovieCaptureMessageWindowController(QStringLiteral("MergeFrameMessageWindow"), QStyle::SP_MessageBoxInformation,
                                          "IDS_MSG_MERGE_FRAME_EXPLANATION", 360)
{
    m_okButton = addButton("IDS_OK");
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    QObject::connect(m_okButton, &QPushButton::clicked, window(), [this] { ok(); });
}

MergeFrameMessageWindowController::~MergeFrameMessageWindowController() = default;

void MergeFrameMessageWindowController::ok()
{
    // Loading comes before the change so that the save starts from the stored settings, not from a
    // fresh object. An unticked box is written too, as false.
    MovieCaptureSettings settings;
    settings.loadSettings();
    settings.setNeverShowMergeFrameExplanationMsg(showAgainCheck()->isChecked());
    settings.saveSettings();
    stopModalWithCode(1);
}

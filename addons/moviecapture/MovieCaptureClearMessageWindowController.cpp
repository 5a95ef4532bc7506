/*
 * Asks a yes-or-no question in a modal window and turns the click into a bool. The constructor
 * picks the wording from the occasion, while showMessageDialog() picks the stored "never show"
 * flag from its mode; the two are independent, so the caller has to pair them. Each button's
 * handler records the answer and then stops the modal run, after which showMessageDialog() reads
 * it back.
 */
#include "addons/moviecapture/MovieCaptureClearMessageWindowController.h"

#include "addons/moviecapture/MovieCaptureSettings.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

MovieCaptureClearMessageWindowController::MovieCaptureClearMessageWindowController(Occasion occasion)
    : MovieCaptureMessageWindowController(QStringLiteral("VideoClearMessageWindow"), QStyle::SP_MessageBoxQuestion,
                                          occasion == Occasion::Quitting ? "IDS_MSG_QUIT_CAPTURED_FRAMES"
                                                                         : "IDS_MSG_CLEAR_CAPTURED_FRAMES",
                                          340)
{
    const bool quitting = occasion == Occasion::Quitting;
    m_noButton = addButton(quitting ? "IDS_BUTTON_DO_NOT_QUIT" : "IDS_BUTTON_NO");
    m_yesButton = addButton(quitting ? "IDS_BUTTON_QUIT_DISCARDING" : "IDS_BUTTON_YES");
    m_yesButton->setDefault(true);
    QObject::connect(m_yesButton, &QPushButton::clicked, window(), [this] { yesButtonAction(); });
    QObject::connect(m_noButton, &QPushButton::clicked, window(), [this] { noButtonAction(); });
}

MovieCaptureClearMessageWindowController::~MovieCaptureClearMessageWindowController() = default;

bool MovieCaptureClearMessageWindowController::showMessageDialog(int mode)
{
    m_showAgainCheckMode = mode;
    // Settings that cannot be loaded silence nothing: the question is then asked in whatever mode.
    MovieCaptureSettings settings;
    if (settings.loadSettings()) {
        if (mode != 0 && mode != 1)
            return true;
        if (mode == 0 ? settings.neverShowMovieEditingClearMsg() : settings.neverShowLmqTerminateWhenEditingMsg())
            return true;
    }
    showAgainCheck()->setChecked(false);
    // Starts as no, so a window that goes away without either handler running counts as a refusal.
    m_pushButton = false;
    setParentWindow(nullptr);
    setCentering(true);
    showWindow();
    return m_pushButton;
}

// The check box counts only together with yes: after no nothing is saved, and the next showing
// clears the box.
void MovieCaptureClearMessageWindowController::yesButtonAction()
{
    MovieCaptureSettings settings;
    settings.loadSettings();
    const bool never = showAgainCheck()->isChecked();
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

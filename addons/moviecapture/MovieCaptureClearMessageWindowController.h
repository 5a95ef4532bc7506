// The question asked before captured frames that were never saved are thrown away (another
// movie is opened, the application quits), with a check box to stop asking; the answer to
// the check box is kept in the add-on's settings.
#pragma once

#include "addons/moviecapture/MovieCaptureMessageWindowController.h"

class QPushButton;

class MovieCaptureClearMessageWindowController : public MovieCaptureMessageWindowController {
public:
    // What throwing the frames away comes with, which the question names with its buttons.
    enum class Occasion { OpeningAnotherMovie, Quitting };
    explicit MovieCaptureClearMessageWindowController(Occasion occasion = Occasion::OpeningAnotherMovie);
    ~MovieCaptureClearMessageWindowController() override;

    // True: go ahead and discard. Mode 0 asks about the frames, mode 1 at quitting; both
    // answer true without asking once the user has turned the question off.
    bool showMessageDialog(int mode);
    void yesButtonAction();
    void noButtonAction();
    bool pushButton() const { return m_pushButton; }

    QPushButton* yesButton() const { return m_yesButton; }
    QPushButton* noButton() const { return m_noButton; }

private:
    bool m_pushButton = false;
    int m_showAgainCheckMode = 0;
    QPushButton* m_yesButton = nullptr;
    QPushButton* m_noButton = nullptr;
};

// The explanation shown before the mix screen opens: what merging frames does, with a check
// box to stop showing it, kept in the add-on's settings.
#pragma once

#include "addons/moviecapture/MovieCaptureMessageWindowController.h"

class QPushButton;

class MergeFrameMessageWindowController : public MovieCaptureMessageWindowController {
public:
    MergeFrameMessageWindowController();
    ~MergeFrameMessageWindowController() override;

    // Stores the check box and ends the window with code 1.
    void ok();

    QPushButton* okButton() const { return m_okButton; }

private:
    QPushButton* m_okButton = nullptr;
};

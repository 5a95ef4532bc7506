// The explanation shown before the mix screen opens: what merging frames does, with a check
// box to stop showing it, kept in the add-on's settings.
#pragma once

#include "common/ui/ModalWindowController.h"

class QCheckBox;
class QPushButton;

class MergeFrameMessageWindowController : public ModalWindowController {
public:
    MergeFrameMessageWindowController();
    ~MergeFrameMessageWindowController() override;

    // Stores the check box and ends the window with code 1.
    void ok();

    QCheckBox* showAgainCheck() const { return m_showAgainCheck; }
    QPushButton* okButton() const { return m_okButton; }

private:
    QCheckBox* m_showAgainCheck = nullptr;
    QPushButton* m_okButton = nullptr;
};

// Base of the add-on's message windows: an icon, a message, the "do not show again" check box
// and a row of buttons at the right, under the add-on's title.
#pragma once

#include "common/ui/ModalWindowController.h"

#include <QStyle>

class QCheckBox;
class QHBoxLayout;
class QPushButton;

class MovieCaptureMessageWindowController : public ModalWindowController {
public:
    ~MovieCaptureMessageWindowController() override;

    QCheckBox* showAgainCheck() const { return m_showAgainCheck; }

protected:
    // The window named `objectName`, with the `icon` and the message of `messageKey`, at
    // least `messageWidth` wide.
    MovieCaptureMessageWindowController(const QString& objectName, QStyle::StandardPixmap icon, const char* messageKey,
                                        int messageWidth);
    // Appends a button with the text of `key` to the button row.
    QPushButton* addButton(const char* key);

private:
    QCheckBox* m_showAgainCheck = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

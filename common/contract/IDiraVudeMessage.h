// Alerts shown by the host for an add-on, modal on the main window.
#pragma once

#include <QString>

class IDiraVudeMessage {
public:
    virtual ~IDiraVudeMessage() = default;
    // Empty titles leave their button out; icon type 0 warning, 1 critical, 2 informational.
    // Answers the button pressed (1 default, 0 alternate, -1 other). Any thread.
    virtual int showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton,
                            const QString& otherButton, int iconType) = 0;
};

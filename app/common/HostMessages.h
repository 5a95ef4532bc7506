// The application's own messages: the texts, buttons and icons of the alerts that only the
// host shows, used when the shared message table does not know an identifier.
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

class HostMessages {
public:
    HostMessages() = delete;

    // 0 and nothing shown for 0x80000000 and for an identifier neither table knows; else
    // the button pressed (1 the default).
    static qint32 showMessageWithID(qint32 messageID, QWidget* parentWindow);

    // The localised parts of a host message; empty for an identifier the host table lacks.
    static QString makeMessageText(qint32 messageID);
    static QString makeDefaultButtonTitle(qint32 messageID);
    static QString makeAlternateButtonTitle(qint32 messageID);
    // From the identifier's top four bits: 2 a question (2), 4 a warning (0), 8 an error (1);
    // 0x7fffffff for anything else.
    static qint32 makeIconType(qint32 messageID);
};

// Every message box of the system: a warning, an error or a two-button question, from a
// message identifier of the shared table or from texts the caller has localised. Callable
// from any thread: the panel always runs application-modally on the main thread, centred over
// the parent window, and a worker thread waits for the user's answer.
//
// Button codes: 1 the default button, 0 the alternate, -1 the other, -2 nothing was shown.
#pragma once

#include "common/ui/MessageInfo.h"

#include <QList>
#include <QString>

class QWidget;

class MessageUtility {
public:
    MessageUtility() = delete;

    static constexpr qint32 kNoMessage = qint32(0x80000000u);
    // The answer for an identifier outside the table: the caller may try a table of its own.
    static constexpr qint32 kNotInTable = 0x7FFFFFFF;
    static constexpr qint32 kNothingShown = -2;

    enum IconType : qint32 { kIconWarning = 0, kIconCritical = 1, kIconInformational = 2 };

    // Null titles leave buttons out (a null default gives the standard default button).
    static qint32 showMessage(const QString& message, const QString& defaultButton, const QString& alternateButton,
                              const QString& otherButton, qint32 iconType, QWidget* parentWindow);
    // A question whose default button destroys something: the same answers, but Return takes
    // the alternate (safe) button.
    static qint32 askWithSafeReturn(const QString& message, const QString& defaultButton, const QString& alternateButton,
                                    qint32 iconType, QWidget* parentWindow);
    static qint32 showMessageWithID(qint32 messageID, QWidget* parentWindow);
    static qint32 showMessageWithSysErrno(int error, QWidget* parentWindow);
    static qint32 messageIDFromSysErrno(int error);

    // The shared table, built on first use and read-only afterwards.
    static const QList<MessageInfo>& messageInfoList();
    static const MessageInfo* messageInfo(qint32 messageID);
    // The text keys of a button type's default and alternate buttons (null when not given);
    // false for a type outside 0 to 3.
    static bool buttonKeys(qint32 buttonType, QString* defaultKey, QString* alternateKey);
};

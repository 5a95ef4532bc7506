// The application's own messages: the texts, buttons and icons of the alerts that only the
// host shows, used when the shared message table does not know an identifier.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

class HostMessages {
public:
    HostMessages() = delete;

    // 0 and nothing shown for 0x80000000 and for an identifier neither table knows; else
    // the button pressed (1 the default).
    static qint32 showMessageWithID(qint32 messageID, QWidget* parentWindow);

    // 2 and 20 (no such file, not a folder) show the host's 0x40100006, 63 (name too long)
    // its 0x40100001; any other number the shared table's message for it.
    static qint32 showMessageWithSysErrno(int error, QWidget* parentWindow);

    // The question before files or a folder go to the Trash (the shared 0x40000005's buttons
    // and icon), naming what goes: one file by its name, several by their number, a folder by
    // its name with everything in it; that they leave the library only when they are in one
    // of its folders. 1 when the user agrees.
    static qint32 askToTrashFiles(const QStringList& names, bool inLibrary, QWidget* parentWindow);
    static QString trashFilesQuestion(const QStringList& names, bool inLibrary);
    static qint32 askToTrashFolder(const QString& name, QWidget* parentWindow);

    // The localised parts of a host message; empty for an identifier the host table lacks.
    static QString makeMessageText(qint32 messageID);
    static QString makeDefaultButtonTitle(qint32 messageID);
    static QString makeAlternateButtonTitle(qint32 messageID);
    // From the identifier's top four bits: 2 a question (2), 4 a warning (0), 8 an error (1);
    // 0x7fffffff for anything else.
    static qint32 makeIconType(qint32 messageID);
};

/*
 * Shows the alerts that belong to the host itself and asks before files or a folder go to the
 * Trash. An identifier is offered to the shared message table first; when that one does not know
 * it, the host's own table supplies text keys and buttons, HostBundle turns the keys into words,
 * and the identifier's top four bits choose the icon. Questions that destroy something go through
 * askWithSafeReturn() instead of the plain alert. Nothing is kept between calls.
 */
#include "app/common/HostMessages.h"

#include "app/common/HostBundle.h"

#include "common/ui/MessageUtility.h"

#include <cerrno>

namespace {

// The three strings are keys into the localised tables, not texts to show. A null alternate button
// makes a message with one button.
struct HostMessage {
    quint32 id;
    const char* text;
    const char* defaultButton;
    const char* alternateButton;
    // Its default answer destroys something: Return takes the alternate.
    bool destroys = false;
};

// The first hex digit of an identifier is also its icon class for makeIconType(), so a new entry
// needs the right one.
constexpr HostMessage kTable[] = {
    { 0x20100001, "DiraVude_00174", "DiraVude_00187", "DiraVude_00188" },
    { 0x20100002, "DiraVude_00176", "DiraVude_00187", "DiraVude_00188" },
    { 0x20100003, "DiraVude_00178", "DiraVude_00187", "DiraVude_00188" },
    { 0x20100004, "DiraVude_00173", "DiraVude_00011", nullptr },
    { 0x40100001, "DiraVude_00168", "DiraVude_00011", nullptr },
    { 0x40100002, "FolderUnit_00067", "DiraVude_00011", nullptr },
    { 0x40100003, "DiraVude_00179", "DiraVude_00011", nullptr },
    { 0x40100004, "DiraVude_00175", "DiraVude_00187", "DiraVude_00188", true },
    { 0x40100005, "TreeView_00015", "DiraVude_00011", nullptr },
    { 0x40100006, "DiraVude_00202", "DiraVude_00011", nullptr },
    { 0x40100007, "IDS_ERROR_MSG_MAY_NOT_PROCESS_SIZE_EXCEEDS", "DiraVude_00011", nullptr },
    { 0x40100008, "DiraVude_00190", "DiraVude_00011", nullptr },
};

// The pointer leads into the constant table, so it stays valid and nobody frees it; null means the
// table lacks the identifier.
const HostMessage* find(qint32 messageID)
{
    for (const HostMessage& message : kTable) {
        if (message.id == quint32(messageID))
            return &message;
    }
    return nullptr;
}

QString localised(const char* key)
{
    // Messages with one button have no alternate key and end here with an empty title.
    if (!key)
        return {};
    const QString text = HostBundle::text(key);
    // A key without a text counts as missing.
    return text == QLatin1String(key) ? QString() : text;
}

} // namespace

QString HostMessages::makeMessageText(qint32 messageID)
{
    const HostMessage* message = find(messageID);
    return message ? localised(message->text) : QString();
}

QString HostMessages::makeDefaultButtonTitle(qint32 messageID)
{
    const HostMessage* message = find(messageID);
    return message ? localised(message->defaultButton) : QString();
}

QString HostMessages::makeAlternateButtonTitle(qint32 messageID)
{
    const HostMessage* message = find(messageID);
    return message ? localised(message->alternateButton) : QString();
}

qint32 HostMessages::makeIconType(qint32 messageID)
{
    // The cast to unsigned comes before the shift, since a negative identifier would drag its sign
    // along: 0x80100000 must give 8, not -8. Likewise 0x40100004 gives 4, a warning.
    switch (quint32(messageID) >> 28) {
    case 0x2:
        return MessageUtility::kIconInformational;
    case 0x4:
        return MessageUtility::kIconWarning;
    case 0x8:
        return MessageUtility::kIconCritical;
    default:
        return MessageUtility::kNotInTable;
    }
}

qint32 HostMessages::showMessageWithID(qint32 messageID, QWidget* parentWindow)
{
    if (messageID == MessageUtility::kNoMessage)
        return 0;
    // kNotInTable is the one answer that leads on to the host's table; any other is the user's
    // reply and is returned as it is.
    const qint32 shared = MessageUtility::showMessageWithID(messageID, parentWindow);
    if (shared != MessageUtility::kNotInTable)
        return shared;
    const QString text = makeMessageText(messageID);
    const QString defaultButton = makeDefaultButtonTitle(messageID);
    const qint32 icon = makeIconType(messageID);
    // An unknown identifier, or a key without a text, shows nothing and returns 0. A missing
    // alternate title is no obstacle.
    if (text.isEmpty() || defaultButton.isEmpty() || icon == MessageUtility::kNotInTable)
        return 0;
    // In the table only 0x40100004 carries the mark.
    const HostMessage* message = find(messageID);
    if (message && message->destroys)
        return MessageUtility::askWithSafeReturn(text, defaultButton, makeAlternateButtonTitle(messageID), icon, parentWindow);
    return MessageUtility::showMessage(text, defaultButton, makeAlternateButtonTitle(messageID), QString(), icon,
                                       parentWindow);
}

qint32 HostMessages::showMessageWithSysErrno(int error, QWidget* parentWindow)
{
    // The host's texts replace the shared ones for these three errors; they still pass through
    // showMessageWithID(), so the shared table is asked about the identifier first.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return showMessageWithID(0x40100006, parentWindow);
    case ENAMETOOLONG:
        return showMessageWithID(0x40100001, parentWindow);
    default:
        return MessageUtility::showMessageWithSysErrno(error, parentWindow);
    }
}

namespace {

// Used here for its icon alone: the leading 4 makes it a warning.
constexpr qint32 kWantToDelete = 0x40000005;

// Return takes No: a key pressed by habit sends nothing to the Trash.
qint32 askToTrash(const QString& text, QWidget* parentWindow)
{
    return MessageUtility::askWithSafeReturn(text, HostBundle::text("DiraVude_00187"), HostBundle::text("DiraVude_00188"),
                                             HostMessages::makeIconType(kWantToDelete), parentWindow);
}

} // namespace

QString HostMessages::trashFilesQuestion(const QStringList& names, bool inLibrary)
{
    if (names.size() == 1)
        return HostBundle::text(inLibrary ? "ConfirmTrashOneFile" : "ConfirmTrashOneFileOutside").arg(names.first());
    return HostBundle::text(inLibrary ? "ConfirmTrashFiles" : "ConfirmTrashFilesOutside").arg(names.size());
}

qint32 HostMessages::askToTrashFiles(const QStringList& names, bool inLibrary, QWidget* parentWindow)
{
    // Without names there is no question, and 0 differs from the 1 that means agreement.
    if (names.isEmpty())
        return 0;
    return askToTrash(trashFilesQuestion(names, inLibrary), parentWindow);
}

qint32 HostMessages::askToTrashFolder(const QString& name, QWidget* parentWindow)
{
    return askToTrash(HostBundle::text("ConfirmTrashFolder").arg(name), parentWindow);
}

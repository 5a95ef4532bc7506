/*
 * Turns message identifiers, errno values or ready-made texts into one modal alert and hands back
 * the code of the button pressed. An errno is first mapped to an identifier, the identifier is
 * looked up in a constant table, its button type gives text keys, and the localised texts go to
 * showMessage. showMessage and askWithSafeReturn both end in one helper, run through a main-thread
 * hop, which builds the panel and runs it in a ModalWindowController. The table is the only
 * lasting state.
 */
#include "common/ui/MessageUtility.h"

#include "common/ui/AlertPanel.h"
#include "common/ui/MainThreadHop.h"
#include "common/ui/ModalWindowController.h"
#include "common/ui/UiText.h"

#include <QDialog>
#include <QPointer>

#include <cerrno>
#include <memory>

namespace {

// Identifiers from 0x80000000 up do not fit a qint32 and would be a narrowing error inside the
// table's braces. The explicit cast turns 0x80000001 into -2147483647, the form messageInfo()
// compares.
qint32 id(quint32 value)
{
    return qint32(value);
}

// Builds widgets and runs a modal loop, so it must run on the main thread; both callers reach it
// through mainthreadhop::call.
qint32 showOnMainThread(const QString& message, const QString& defaultButton, const QString& alternateButton,
                        const QString& otherButton, qint32 iconType, QWidget* parentWindow, bool safeReturn = false)
{
    std::unique_ptr<AlertPanel> panel(AlertPanel::create(iconType, message, defaultButton, alternateButton, otherButton));
    if (!panel)
        return MessageUtility::kNothingShown;
    // Has to come before the hand-over: std::move leaves panel null, and showWindow() returns only
    // after the panel has been answered.
    if (safeReturn)
        panel->makeAlternateTheReturnButton();
    ModalWindowController controller;
    controller.setWindow(std::move(panel));
    controller.setParentWindow(parentWindow);
    controller.setCentering(true);
    controller.showWindow();
    return controller.resultCode();
}

} // namespace

const QList<MessageInfo>& MessageUtility::messageInfoList()
{
    // Rows starting 0x8 carry the critical icon, rows starting 0x4 the warning icon. Keep
    // identifiers unique, because messageInfo() stops at the first match.
    static const QList<MessageInfo> table {
        { id(0x80000001), QStringLiteral("DiraVude_00161"), 0, kIconCritical },
        { id(0x80000002), QStringLiteral("DiraVude_00162"), 0, kIconCritical },
        { id(0x80000003), QStringLiteral("DiraVude_00163"), 0, kIconCritical },
        { id(0x80000004), QStringLiteral("DiraVude_00164"), 0, kIconCritical },
        { id(0x80000005), QStringLiteral("DiraVude_00165"), 0, kIconCritical },
        { id(0x80000006), QStringLiteral("DiraVude_00166"), 0, kIconCritical },
        { id(0x80000007), QStringLiteral("DiraVude_00167"), 0, kIconCritical },
        { id(0x40000001), QStringLiteral("GX_SCAN_MSG_2"), 0, kIconWarning },
        { id(0x40000002), QStringLiteral("FolderUnit_00074"), 0, kIconWarning },
        { id(0x40000003), QStringLiteral("FolderUnit_00065"), 0, kIconWarning },
        { id(0x40000004), QStringLiteral("FolderUnit_00066"), 0, kIconWarning },
        { id(0x40000005), QStringLiteral("WantToDelete"), 2, kIconWarning },
        { id(0x80000008), QStringLiteral("FailedToLoad"), 0, kIconCritical },
        { id(0x40000006), QStringLiteral("IDS_ERROR_DELETED_IMAGES"), 0, kIconWarning },
        { id(0x40000007), QStringLiteral("InvalidImageMessage"), 0, kIconWarning },
        { id(0x40000008), QStringLiteral("IDS_ERROR_INVALID_IMAGES_ALL"), 0, kIconWarning },
        { id(0x40000009), QStringLiteral("DiraVude_00201"), 0, kIconWarning },
        { id(0x4000000A), QStringLiteral("FolderUnit_00063"), 0, kIconWarning },
        { id(0x4000000B), QStringLiteral("FolderUnit_00071"), 0, kIconWarning },
        { id(0x4000000C), QStringLiteral("DiraVude_00169"), 0, kIconWarning },
        { id(0x4000000D), QStringLiteral("FolderUnit_00064"), 2, kIconWarning },
        { id(0x4000000E), QStringLiteral("IDS_ERROR_MSG_FAILED_TO_SAVE"), 0, kIconWarning },
        { id(0x4000000F), QStringLiteral("DiraVude_00202"), 0, kIconWarning },
    };
    return table;
}

// The pointer leads into the static table, so it stays valid after the call and is not the
// caller's to delete.
const MessageInfo* MessageUtility::messageInfo(qint32 messageID)
{
    for (const MessageInfo& info : messageInfoList()) {
        if (info.messageID() == messageID)
            return &info;
    }
    return nullptr;
}

// Collects the keys in locals and writes them only for a known type, so a false answer leaves the
// outputs untouched. Either pointer may be null.
bool MessageUtility::buttonKeys(qint32 buttonType, QString* defaultKey, QString* alternateKey)
{
    QString first;
    QString second;
    switch (buttonType) {
    case 0:
        first = QStringLiteral("DiraVude_00185");
        break;
    case 1:
        first = QStringLiteral("DiraVude_00185");
        second = QStringLiteral("DiraVude_00186");
        break;
    case 2:
        first = QStringLiteral("DiraVude_00187");
        second = QStringLiteral("DiraVude_00188");
        break;
    // The default key stays null here, so showMessageWithID passes a null default title and the
    // panel uses its standard default button.
    case 3:
        second = QStringLiteral("DiraVude_00186");
        break;
    default:
        return false;
    }
    if (defaultKey)
        *defaultKey = first;
    if (alternateKey)
        *alternateKey = second;
    return true;
}

qint32 MessageUtility::showMessage(const QString& message, const QString& defaultButton,
                                   const QString& alternateButton, const QString& otherButton, qint32 iconType,
                                   QWidget* parentWindow)
{
    // The parent is watched across the hop: a window that goes away meanwhile is not used.
    QPointer<QWidget> parent(parentWindow);
    // Capturing by reference works because the hop returns only with the panel's answer, so the
    // arguments outlive the lambda.
    return mainthreadhop::call([&] {
        return showOnMainThread(message, defaultButton, alternateButton, otherButton, iconType, parent.data());
    });
}

qint32 MessageUtility::askWithSafeReturn(const QString& message, const QString& defaultButton,
                                         const QString& alternateButton, qint32 iconType, QWidget* parentWindow)
{
    QPointer<QWidget> parent(parentWindow);
    return mainthreadhop::call([&] {
        return showOnMainThread(message, defaultButton, alternateButton, QString(), iconType, parent.data(), true);
    });
}

qint32 MessageUtility::showMessageWithID(qint32 messageID, QWidget* parentWindow)
{
    if (messageID == kNoMessage)
        return 0;
    const MessageInfo* info = messageInfo(messageID);
    // An unknown identifier is told apart from kNoMessage, which returns 0 without a panel.
    if (!info)
        return kNotInTable;
    QString defaultKey;
    QString alternateKey;
    if (!buttonKeys(info->buttonType(), &defaultKey, &alternateKey))
        return 0;
    const QString text = uitext::text(info->messageKey());
    // A null key must remain a null title instead of being looked up, since null is what leaves a
    // button out.
    const QString first = defaultKey.isNull() ? QString() : uitext::text(defaultKey);
    const QString second = alternateKey.isNull() ? QString() : uitext::text(alternateKey);
    return showMessage(text, first, second, QString(), info->iconType(), parentWindow);
}

qint32 MessageUtility::showMessageWithSysErrno(int error, QWidget* parentWindow)
{
    return showMessageWithID(messageIDFromSysErrno(error), parentWindow);
}

// For example, 28 gives 0x80000004, shown as DiraVude_00164 with the critical icon and button type
// 0. Only 0 maps to silence; an unlisted number falls back to 0x40000009.
qint32 MessageUtility::messageIDFromSysErrno(int error)
{
    // 63 and 69 are the numbers the file utilities report for a name too long and an exceeded
    // quota; Linux's own ENAMETOOLONG and EDQUOT are taken as the same.
    switch (error) {
    case 0:
        return kNoMessage;
    case 2:
        return id(0x4000000F);
    case 12:
        return id(0x80000002);
    case 27:
    case 28:
    case 69:
    // The named constants can stand beside 69 and 63 only where their values differ: equal case
    // labels do not compile, as on macOS, where EDQUOT is 69 and ENAMETOOLONG is 63.
    case EDQUOT:
        return id(0x80000004);
    case 63:
    case ENAMETOOLONG:
        return id(0x4000000B);
    default:
        return id(0x40000009);
    }
}

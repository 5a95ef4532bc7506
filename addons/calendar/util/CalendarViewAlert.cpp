#include "addons/calendar/util/CalendarViewAlert.h"

#include "addons/calendar/util/CalendarBundle.h"

#include "common/ui/MessageUtility.h"

QString CalendarViewAlert::messageKey(int number)
{
    if (number == kInvalidFileName)
        return QStringLiteral("FolderUnit_00063");
    return QString::asprintf("Calendar_%05d", number);
}

bool CalendarViewAlert::isQuestion(int number)
{
    return number == kConfirmDelete;
}

int CalendarViewAlert::iconType(int number)
{
    const bool warning = number == kInvalidFileName || (number >= 102 && number <= 108) || number == kLaunchFileNotInCatalog;
    return warning ? MessageUtility::kIconWarning : MessageUtility::kIconCritical;
}

int CalendarViewAlert::showCriticalAlertPanelWithId(int number)
{
    const QString message = CalendarBundle::localizedString(messageKey(number));
    QString first, second;
    if (isQuestion(number)) {
        first = CalendarBundle::localizedString(QStringLiteral("Calendar_00128"));
        second = CalendarBundle::localizedString(QStringLiteral("Calendar_00129"));
    } else {
        first = CalendarBundle::localizedString(QStringLiteral("Calendar_00126"));
    }
    return MessageUtility::showMessage(message, first, second, QString(), iconType(number), nullptr);
}

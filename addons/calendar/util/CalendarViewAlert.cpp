/*
 * Builds the alert texts from numbers and names and hands them to MessageUtility with the matching
 * buttons and icon. showCriticalAlertPanelWithId() serves the numbered alerts, while askToDelete()
 * takes a finished message, usable with the texts of the three question builders. Those builders
 * only return strings and show nothing.
 */
#include "addons/calendar/util/CalendarViewAlert.h"

#include "addons/calendar/util/CalendarBundle.h"

#include "common/ui/MessageUtility.h"

#include <QFileInfo>
#include <QLocale>

QString CalendarViewAlert::messageKey(int number)
{
    if (number == kInvalidFileName)
        return QStringLiteral("FolderUnit_00063");
    // The number is padded with zeros to five digits: 107 gives "Calendar_00107".
    return QString::asprintf("Calendar_%05d", number);
}

bool CalendarViewAlert::isQuestion(int number)
{
    return number == kConfirmDelete;
}

int CalendarViewAlert::iconType(int number)
{
    // The delete question, 107, falls inside the range and so shows the warning icon; 100 and 101
    // lie below it and show the critical one.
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
        // The second label stays empty here, which leaves the panel with one button.
        first = CalendarBundle::localizedString(QStringLiteral("Calendar_00126"));
    }
    // Return keeps what the question would delete.
    if (isQuestion(number))
        return MessageUtility::askWithSafeReturn(message, first, second, iconType(number), nullptr);
    return MessageUtility::showMessage(message, first, second, QString(), iconType(number), nullptr);
}

int CalendarViewAlert::askToDelete(const QString& message, const QString& confirm)
{
    const QString first = confirm.isEmpty() ? CalendarBundle::localizedString(QStringLiteral("Calendar_00128")) : confirm;
    const QString second = CalendarBundle::localizedString(QStringLiteral("Calendar_00129"));
    return MessageUtility::askWithSafeReturn(message, first, second, iconType(kConfirmDelete), nullptr);
}

// A single file is shown by its name without the folder; any other number, zero included, gives
// the text with the count.
QString CalendarViewAlert::trashFilesQuestion(const QStringList& paths)
{
    if (paths.size() == 1)
        return CalendarBundle::localizedString(QStringLiteral("Calendar_TrashOneFile")).arg(QFileInfo(paths.first()).fileName());
    return CalendarBundle::localizedString(QStringLiteral("Calendar_TrashFiles")).arg(paths.size());
}

// For the last period the dates are not used and the text names the event alone.
QString CalendarViewAlert::deletePeriodQuestion(const QString& eventName, const QDate& start, const QDate& end,
                                                bool lastPeriod)
{
    if (lastPeriod)
        return CalendarBundle::localizedString(QStringLiteral("Calendar_DeleteLastPeriod")).arg(eventName);
    const QLocale locale;
    // All three values go into one arg() call, which replaces the places in a single pass. With
    // chained calls an event name containing "%2" would itself be filled in.
    return CalendarBundle::localizedString(QStringLiteral("Calendar_DeletePeriod"))
        .arg(eventName, locale.toString(start, QLocale::LongFormat), locale.toString(end, QLocale::LongFormat));
}

QString CalendarViewAlert::deleteEventsQuestion(const QStringList& eventNames)
{
    if (eventNames.size() == 1)
        return CalendarBundle::localizedString(QStringLiteral("Calendar_DeleteEvent")).arg(eventNames.first());
    return CalendarBundle::localizedString(QStringLiteral("Calendar_DeleteEvents")).arg(eventNames.size());
}

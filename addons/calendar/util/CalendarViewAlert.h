// The calendar's one alert panel, chosen by number: the message is the localised text
// "Calendar_" + the number in five digits ("FolderUnit_00063" for 63); 107 asks with the
// buttons "Calendar_00128" (first, confirms) and "Calendar_00129", every other number has the
// one button "Calendar_00126". Numbers 63, 102 to 108 and 138 show the warning icon, all
// others the critical icon. Any thread: raised from a worker, the panel runs on the main
// thread and the caller waits.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class CalendarViewAlert {
public:
    CalendarViewAlert() = delete;

    static constexpr int kInvalidFileName = 63;
    static constexpr int kCatalogWriteFailed = 100;
    static constexpr int kSettingsNotSaved = 101;
    static constexpr int kRenameExists = 102;
    static constexpr int kRenameFailed = 103;
    static constexpr int kConfirmDelete = 107;
    static constexpr int kLaunchFileNotInCatalog = 138;

    // The button pressed: 1 the first, 0 the second.
    static int showCriticalAlertPanelWithId(int number);
    // Alert 107 saying what goes where: `message` in place of the generic question, the first
    // button `confirm` (its "Delete" when empty). 1 when the user agrees.
    static int askToDelete(const QString& message, const QString& confirm = {});
    // The questions of alert 107: files to the Trash (by name when one), an event's period,
    // events (by name when one); events and periods take no file away.
    static QString trashFilesQuestion(const QStringList& paths);
    static QString deletePeriodQuestion(const QString& eventName, const QDate& start, const QDate& end, bool lastPeriod);
    static QString deleteEventsQuestion(const QStringList& eventNames);

    // The parts of an alert, as the panel shows them.
    static QString messageKey(int number);
    static bool isQuestion(int number);
    // 0 warning, 1 critical.
    static int iconType(int number);
};

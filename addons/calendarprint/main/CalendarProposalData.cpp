/*
 * Turns a copied project folder into a finished calendar work, and hands other actions to the base
 * class. The work action checks its parameters, loads the work through a new data manager, builds
 * the settings and has the calendar created from them. It then saves the work before writing the
 * settings file beside it. Both kinds of action get their manager from the same overridable
 * factory, so one override serves both.
 */
#include "addons/calendarprint/main/CalendarProposalData.h"

#include "addons/calendarprint/main/CalendarPrintDataManager.h"

#include "editor/model/EditDataKeys.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

#include <QDir>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(CalendarProposalData, ExecAddOnBase)

CalendarProposalData::CalendarProposalData() = default;

CalendarProposalData::~CalendarProposalData()
{
    // Called here because once this destructor ends, virtual calls no longer reach this class's
    // overrides.
    cancelAndWait();
}

std::unique_ptr<CalendarPrintDataManager> CalendarProposalData::newDataManager() const
{
    return std::make_unique<CalendarPrintDataManager>();
}

std::unique_ptr<EditDataManagerBase> CalendarProposalData::newPreviewDataManager() const
{
    return newDataManager();
}

bool CalendarProposalData::run(const QString& action, const QVariantMap& params)
{
    if (action == kWorkAction)
        return makeWork(params);
    return ProposalPreviewExec::run(action, params);
}

bool CalendarProposalData::makeWork(const QVariantMap& params)
{
    const auto year = integer(params, "year"), month = integer(params, "month"), period = integer(params, "period"),
               perPage = integer(params, "monthPerPage");
    const QString folder = params.value(QStringLiteral("vapPath")).toString();
    // The tests for missing values come first, so the dereferences after them are reached only
    // with values present. Month 13 or period 0 is refused before a data manager is made.
    if (!year || !month || !period || !perPage || folder.isEmpty() || *month < 1 || *month > 12 || *period < 1
        || *perPage < 1 || !QFileInfo(folder).isDir())
        return false;
    auto data = newDataManager();
    if (!data || !data->init())
        return false;
    WorkManager* work = data->workManager();
    ICalendarPrintWorkManager* calendar = data->calWorkManager();
    if (!work || !calendar)
        return false;
    work->setProjectFolderPath(folder);
    if (!work->loadWork())
        return false;
    QVariantMap settings { { QStringLiteral("baseYear"), *year },         { QStringLiteral("baseMonth"), *month },
                           { QStringLiteral("span"), *period },           { QStringLiteral("calendarType"), *perPage },
                           { QStringLiteral("weekdayDisplayMode"), 0 },   { QStringLiteral("yearDisplayMode"), 0 },
                           { QStringLiteral("monthDisplayMode"), 0 } };
    const QVariantMap style = calendar->calendarInfo().value_or(QVariantMap());
    // Inserting replaces an existing key, so the work's own calendar info wins over the values
    // above: a stored yearDisplayMode of 1 replaces the 0.
    for (auto it = style.cbegin(); it != style.cend(); ++it)
        settings.insert(it.key(), it.value());
    ThemeUtility themes;
    // The project folder holds the theme it was made from.
    const auto theme = themes.getThemeFromDirectory(folder);
    if (!theme)
        return false;
    const QVariantMap defaults = data->defaultInfoWithTheme(*theme);
    const QVariantMap templateInfo { { QStringLiteral("LayoutWKXFileName"), defaults.value(editkeys::kPageLayoutID) },
                                     { QStringLiteral("BGFileName"), defaults.value(editkeys::kPageBackgroundID) } };
    // The settings go in by pointer, so the file written below holds them as this call leaves
    // them.
    calendar->createCalendar(&settings, templateInfo, false);
    if (!work->saveWork())
        return false;
    // Reached only once the work is saved; if this write fails, the result is false although the
    // saved work stays.
    return platform::PropertyList::writeFile(QDir(folder).filePath(QStringLiteral("work/%1").arg(CalendarPrintDataManager::kDetailSettingsFile)),
                                             CalendarPrintDataManager::serializeCalendarInfo(settings));
}

/*
 * Keeps a calendar project's settings, pages and calendar texts in step. createWorkInfo sets the
 * subcategory, runs the base class's part, has the work manager create the calendar and stores the
 * settings. Later changes go from showDetailSettingsDialog to applyDetailSettings, which compares
 * the result with the loaded settings, adjusts the page count, rebuilds the calendar and records
 * undo steps. Colours and dates are converted on their way to and from the files, and the shared
 * holidays are merged in on loading and left out on saving.
 */
#include "addons/calendarprint/main/CalendarPrintDataManager.h"

#include "addons/calendarprint/main/CalendarDateComponentsArchive.h"
#include "addons/calendarprint/main/CalendarHolidayRules.h"
#include "addons/calendarprint/main/CalendarPrintSettingDialogController.h"
#include "common/util/Localizations.h"

#include "editor/main/WorkManagerPlugIn.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/SolidColorArchive.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/undo/UndoManager.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(CalendarPrintDataManager, EditDataManagerBase)

namespace {

const QString kCalTextColor = QStringLiteral("calTextColor");
const QString kHolidayList = QStringLiteral("holidayList");
const QString kPageOrder = QStringLiteral("pageOrder");
const QString kHolidayDateComp = QStringLiteral("holidayDateComp");

int intOf(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toInt();
}

} // namespace

CalendarPrintDataManager::CalendarPrintDataManager()
{
    m_bDateDisplay = false;
}

// ---- The work manager -----------------------------------------------------------------------

QString CalendarPrintDataManager::workManagerPluginPath() const
{
    const auto bundle = platform::Bundle::bundleForClass(QStringLiteral("CalendarPrintDataManager"));
    if (!bundle)
        return {};
    // A bundle at /a/Main.bundle gives /a/ plus the plug-in's name. An empty path tells
    // createAddOnWorkManager that there is nothing to load.
    return QFileInfo(bundle->bundlePath()).path() + QLatin1Char('/') + kWorkManagerPlugin;
}

std::unique_ptr<WorkManager> CalendarPrintDataManager::createAddOnWorkManager()
{
    // No plain work manager in its place: without the plug-in there is no calendar.
    const QString path = workManagerPluginPath();
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<WorkManager> manager = WorkManagerPlugIn::loadFrom(path);
    // A failed load passes through as null, since the cast gives null for null. The source handed
    // over is a plain pointer to this object, whose currentHolidayList() reads the file afresh at
    // each call.
    if (auto* calendar = dynamic_cast<ICalendarPrintWorkManager*>(manager.get()))
        calendar->setHolidaySource(this);
    return manager;
}

ICalendarPrintWorkManager* CalendarPrintDataManager::calWorkManager() const
{
    WorkManager* manager = workManager();
    // typeid on the object gives its real class, so a subclass is turned away here although the
    // cast below would accept it.
    if (!manager || platform::ClassRegistry::nameOf(typeid(*manager)) != QLatin1String("CalendarPrintWorkManager"))
        return nullptr;
    return dynamic_cast<ICalendarPrintWorkManager*>(manager);
}

// ---- Files ----------------------------------------------------------------------------------

QString CalendarPrintDataManager::settingsFilePathForCalendarPrint() const
{
    ProjectFileManager* files = projectFileManager();
    const QString work = files ? files->pathAddOnXPrintWorkXPrintLmqWork() : QString();
    return work.isEmpty() ? QString() : work + QLatin1Char('/') + kDetailSettingsFile;
}

QString CalendarPrintDataManager::settingsFilePathForHolidaySettings() const
{
    ProjectFileManager* files = projectFileManager();
    const QString work = files ? files->pathAddOnXPrintWork() : QString();
    return work.isEmpty() ? QString() : work + QLatin1Char('/') + kHolidaySettingsFile;
}

QVariantMap CalendarPrintDataManager::serializeCalendarInfo(const QVariantMap& settings)
{
    QVariantMap stored = settings;
    stored.remove(kHolidayList);
    if (stored.contains(kCalTextColor)) {
        // A property list has no type for a QColor, so each colour becomes archive bytes at the
        // same position. Settings without the key stay without it.
        QVariantList archives;
        for (const QVariant& color : settings.value(kCalTextColor).toList())
            archives.append(SolidColorArchive::archivedData(color.value<QColor>()));
        stored.insert(kCalTextColor, archives);
    }
    return stored;
}

QVariantMap CalendarPrintDataManager::deserializeCalendarInfo(const QVariantMap& stored)
{
    QVariantMap settings = stored;
    if (stored.contains(kCalTextColor)) {
        QVariantList colors;
        // An archive that cannot be read becomes black instead of being skipped, so the colours
        // after it keep their positions.
        for (const QVariant& archive : stored.value(kCalTextColor).toList())
            colors.append(SolidColorArchive::colorFromArchive(archive.toByteArray()).value_or(QColor(Qt::black)));
        settings.insert(kCalTextColor, colors);
    }
    return settings;
}

QVariantMap CalendarPrintDataManager::loadSettings() const
{
    QVariantMap settings;
    const QString path = settingsFilePathForCalendarPrint();
    if (const auto stored = path.isEmpty() ? std::nullopt : platform::PropertyList::readDictionaryFile(path))
        settings = deserializeCalendarInfo(*stored);
    // Modes are reset in the returned map only; the file keeps its values until the next save. A
    // missing mode reads as 0 and is not added.
    if (localizations::languageCode(xibLanguage()) != QLatin1String("ja")) {
        // These formats exist only in the Japanese interface.
        if (intOf(settings, "yearDisplayMode") != 0)
            settings.insert(QStringLiteral("yearDisplayMode"), 0);
        if (intOf(settings, "monthDisplayMode") == 2)
            settings.insert(QStringLiteral("monthDisplayMode"), 0);
        if (intOf(settings, "weekdayDisplayMode") == 1)
            settings.insert(QStringLiteral("weekdayDisplayMode"), 0);
    }
    settings.insert(kHolidayList, currentHolidayList());
    return settings;
}

bool CalendarPrintDataManager::saveDetailSettings(const QVariantMap& settings) const
{
    const QString path = settingsFilePathForCalendarPrint();
    if (path.isEmpty())
        return false;
    QVariantMap copy = settings;
    // Settings without a page order, such as those loaded with no file present, get the order of
    // the current pages.
    if (!copy.contains(kPageOrder))
        copy.insert(kPageOrder, pageIDList());
    return platform::PropertyList::writeFile(path, serializeCalendarInfo(copy));
}

QVariantList CalendarPrintDataManager::currentHolidayList() const
{
    const QString path = settingsFilePathForHolidaySettings();
    const auto stored = path.isEmpty() ? std::nullopt : platform::PropertyList::readFile(path);
    QVariantList holidays;
    // A missing, unreadable or wrongly shaped file gives an empty list, which callers cannot tell
    // from having no holidays.
    if (!stored || stored->typeId() != QMetaType::QVariantList)
        return holidays;
    for (const QVariant& item : stored->toList()) {
        QVariantMap record = item.toMap();
        // A record whose date does not read is left out rather than taken as every day.
        const auto components = CalendarDateComponentsArchive::componentsFromArchive(record.value(kHolidayDateComp).toByteArray());
        if (!components)
            continue;
        record.insert(kHolidayDateComp, *components);
        holidays.append(record);
    }
    return holidays;
}

bool CalendarPrintDataManager::saveHolidaySettings(const std::optional<QVariantList>& holidays) const
{
    const QString path = settingsFilePathForHolidaySettings();
    if (path.isEmpty())
        return false;
    // Removing a file that is not there counts as success.
    if (!holidays)
        return !QFileInfo::exists(path) || QFile::remove(path);
    QVariantList stored;
    for (const QVariant& item : *holidays) {
        QVariantMap record = item.toMap();
        record.insert(kHolidayDateComp, CalendarDateComponentsArchive::archivedData(record.value(kHolidayDateComp).toMap()));
        stored.append(record);
    }
    QDir().mkpath(QFileInfo(path).path());
    return platform::PropertyList::writeFile(path, stored);
}

// ---- A new or reopened work ---------------------------------------------------------------------

std::optional<QVariantMap> CalendarPrintDataManager::defaultTemplateInfo() const
{
    const auto theme = projectTheme();
    if (!theme)
        return std::nullopt;
    const QVariantMap defaults = defaultInfoWithTheme(*theme);
    return QVariantMap { { QStringLiteral("LayoutWKXFileName"), defaults.value(editkeys::kPageLayoutID) },
                         { QStringLiteral("BGFileName"), defaults.value(editkeys::kPageBackgroundID) } };
}

// 31 December 2011 and an invalid date both give January 2012; 10 May 2024 gives May 2024.
void CalendarPrintDataManager::firstMonthOfNewCalendar(const QDate& today, int* year, int* month)
{
    // A clock before the first calendar year is plainly wrong; later years are taken as they
    // are (no upper limit).
    if (!today.isValid() || today.year() < 2012) {
        *year = 2012;
        *month = 1;
        return;
    }
    *year = today.year();
    *month = today.month();
}

QVariantMap CalendarPrintDataManager::createSettings(const QDate& today)
{
    ICalendarPrintWorkManager* calendar = calWorkManager();
    // The work manager's values come first and the inserts below overwrite them; keys not set here
    // pass through as it gave them.
    QVariantMap settings = calendar ? calendar->calendarInfo().value_or(QVariantMap()) : QVariantMap();
    int year = 0, month = 0;
    firstMonthOfNewCalendar(today, &year, &month);
    settings.insert(QStringLiteral("baseYear"), year);
    settings.insert(QStringLiteral("baseMonth"), month);
    settings.insert(QStringLiteral("span"), 12);
    settings.insert(QStringLiteral("calendarType"), calendarSubCategoryNumber(m_subCategoly));
    settings.insert(QStringLiteral("yearDisplayMode"), 0);
    settings.insert(QStringLiteral("monthDisplayMode"), 0);
    settings.insert(QStringLiteral("weekdayDisplayMode"), 0);
    settings.insert(kPageOrder, pageIDList());
    settings.insert(kHolidayList, currentHolidayList());
    return settings;
}

bool CalendarPrintDataManager::createWorkInfo(int situation, bool autoLayout)
{
    const auto theme = projectTheme();
    // Set before anything else, as createSettings derives the calendar type from it; without a
    // readable theme it is empty.
    m_subCategoly = theme ? theme->value(QStringLiteral("type")).toMap().value(QStringLiteral("subCategory")).toString()
                          : QString();
    ICalendarPrintWorkManager* calendar = calWorkManager();
    QVariantMap settings;
    if (situation == 4) {
        // True from the base class ends the work and is passed on: no calendar is created and no
        // settings are saved here. Reaching the end returns false.
        if (EditDataManagerBase::createWorkInfo(situation, autoLayout))
            return true;
        settings = loadSettings();
    } else {
        // The first month is known before the photos flow in (the time scale starts there).
        if (calendar)
            calendar->setCalendarInfo(createSettings());
        if (EditDataManagerBase::createWorkInfo(situation, autoLayout))
            return true;
        // Built a second time because createSettings reads the page IDs, and the base class has
        // run since the first call.
        settings = createSettings();
    }
    if (calendar) {
        if (const auto tmpl = defaultTemplateInfo()) {
            QVariantMap forCalendar = settings;
            forCalendar.remove(kHolidayList);
            // createCalendar receives a changeable copy without the holidays, and only the page
            // order is taken back from it. Should the copy hold none, the current pages give the
            // order.
            calendar->createCalendar(&forCalendar, *tmpl, false);
            settings.insert(kPageOrder, forCalendar.value(kPageOrder, pageIDList()));
        }
    }
    saveDetailSettings(settings);
    return false;
}

// ---- Settings changes -------------------------------------------------------------------------

bool CalendarPrintDataManager::isChangedCalendarInfo(const QVariantMap& now, const QVariantMap& before)
{
    // A key missing on either side counts as a change, even when both lack it, so settings loaded
    // without a file differ from any result. Page order, calendar type and holidays are not
    // compared here.
    for (const char* key : { "baseYear", "baseMonth", "span", "basisWeek", "yearDisplayMode", "monthDisplayMode",
                             "weekdayDisplayMode" }) {
        const QString k = QLatin1String(key);
        if (!now.contains(k) || !before.contains(k) || now.value(k).toInt() != before.value(k).toInt())
            return true;
    }
    if (now.value(QStringLiteral("calFont")).toStringList() != before.value(QStringLiteral("calFont")).toStringList())
        return true;
    const QVariantList a = now.value(kCalTextColor).toList(), b = before.value(kCalTextColor).toList();
    if (a.size() != b.size())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Both are brought to RGB first, so that colours held in different colour models are
        // compared by the same components.
        const QColor x = a[i].value<QColor>().toRgb(), y = b[i].value<QColor>().toRgb();
        if (x.redF() != y.redF() || x.greenF() != y.greenF() || x.blueF() != y.blueF() || x.alphaF() != y.alphaF())
            return true;
    }
    return false;
}

QVariantList CalendarPrintDataManager::checkColorInfo(const QVariantList& now, const QVariantList& before)
{
    QVariantList colors;
    // The result is as long as now. With now = [red, invalid, invalid] and before = [blue, green]
    // it is [red, green, black].
    for (qsizetype i = 0; i < now.size(); ++i) {
        const QColor color = now[i].value<QColor>();
        if (color.isValid() || i >= before.size())
            colors.append(color.isValid() ? color : QColor(Qt::black));
        else
            colors.append(before[i]);
    }
    return colors;
}

void CalendarPrintDataManager::registerUndoStep(std::function<void()> action)
{
    if (undoManager())
        undoManager()->registerUndo(this, std::move(action));
}

void CalendarPrintDataManager::refreshPreviewAndThumbnail(bool registerUndo)
{
    // This and registerRefreshPreviewAndThumbnail register each other: one refreshes, the other
    // only records. At the two ends of an undo group, which is undone in reverse order, they let
    // the refresh follow the steps between them on undo and redo alike.
    if (registerUndo)
        registerUndoStep([this] { registerRefreshPreviewAndThumbnail(); });
    for (quint32 i = 0; i < previewCount(); ++i)
        updatePageThumbnail(i);
    if (editViewBaseController()) {
        const auto current = currentEditPageManager();
        editViewBaseController()->showPageOnCanvas(current ? current->pageNumber() : 0);
    }
}

void CalendarPrintDataManager::registerRefreshPreviewAndThumbnail()
{
    registerUndoStep([this] { refreshPreviewAndThumbnail(true); });
}

void CalendarPrintDataManager::restoreDetailSettingsInfoForUndo(const QVariantMap& settings, const QVariantMap& previous)
{
    // The opposite step is registered with the two maps swapped, so undo and redo alternate
    // between them. Both are captured by value, as the caller's maps may be gone by then.
    registerUndoStep([this, previous, settings] { restoreDetailSettingsInfoForUndo(previous, settings); });
    saveDetailSettings(settings);
}

bool CalendarPrintDataManager::applyDetailSettings(QVariantMap result, const QVariantMap& loaded)
{
    const QVariantList holidays = result.value(kHolidayList).toList();
    // Colours are mended before the comparison; otherwise an invalid entry could count as a
    // change.
    result.insert(kCalTextColor, checkColorInfo(result.value(kCalTextColor).toList(), loaded.value(kCalTextColor).toList()));
    const bool changed = isChangedCalendarInfo(result, loaded);
    const bool holidaysChanged = CalendarHolidayRules::isChangedHolidayList(holidays, loaded.value(kHolidayList).toList());
    updateSelectedPageObjectInfos(changed);
    if (!changed && !holidaysChanged)
        return false;
    // The holiday file is written before createCalendar runs, because this object, as holiday
    // source, answers from that file. An empty list removes it. With only holidays changed, the
    // page order stays the loaded one.
    if (holidaysChanged) {
        if (!changed)
            result.insert(kPageOrder, loaded.value(kPageOrder));
        // Shared by every calendar project, so not undone with this one's settings.
        saveHolidaySettings(holidays.isEmpty() ? std::nullopt : std::optional<QVariantList>(holidays));
    }
    if (intOf(result, "calendarType") < 1)
        result.insert(QStringLiteral("calendarType"), 1);
    // The division drops any remainder: span 12 with type 1 gives 12, span 13 with type 2 gives 6,
    // before the cap at kMaxPageCount. The type was raised to at least 1 above, so it cannot
    // divide by 0.
    const quint32 pages = quint32(std::clamp(intOf(result, "span") / intOf(result, "calendarType"), 1, kMaxPageCount));
    const quint32 count = previewCount();
    platform::UndoManager* undo = changed ? undoManager() : nullptr;
    // No return may come between here and endUndoGrouping, or the group stays open. Both page
    // calls below take the wanted total, not the difference.
    if (undo)
        undo->beginUndoGrouping();
    // The base's page steps take the pages of the work manager with the records; the
    // calendar then fills them in the new order.
    if (pages < count)
        deletePagesFromEnd(pages);
    else if (pages > count)
        addPagesToEnd(pages);
    else if (changed)
        registerRefreshPreviewAndThumbnail();
    // Read after pages were added or removed, so the order names the pages that now exist.
    if (changed)
        result.insert(kPageOrder, pageIDList());
    if (ICalendarPrintWorkManager* calendar = calWorkManager()) {
        if (const auto tmpl = defaultTemplateInfo()) {
            QVariantMap forCalendar = result;
            forCalendar.remove(kHolidayList);
            calendar->createCalendar(&forCalendar, *tmpl, changed);
        }
    }
    // With an unchanged count the recording half of the refresh pair was registered above, so this
    // call adds the other half; after page steps neither is registered.
    if (pages == count)
        refreshPreviewAndThumbnail(changed);
    else
        refreshPreviewAndThumbnail(false);
    if (changed) {
        // One call saves the new settings and registers the way back to the loaded ones. A change
        // of holidays alone does not get here and leaves the project's settings file as it is.
        QVariantMap stored = result;
        stored.remove(kHolidayList);
        restoreDetailSettingsInfoForUndo(stored, loaded);
    }
    if (undo)
        undo->endUndoGrouping();
    return changed;
}

bool CalendarPrintDataManager::showDetailSettingsDialog()
{
    // The same map fills the dialog and later serves as the baseline for the comparison.
    // Cancelling returns before anything is written.
    const QVariantMap loaded = loadSettings();
    CalendarPrintSettingDialogController dialog;
    dialog.initLocale(xibLanguage());
    dialog.setPreSettingValue(loaded);
    QVariantMap result;
    if (!dialog.showPanel(&result, editView() ? editView()->mainWindow() : nullptr))
        return false;
    return applyDetailSettings(result, loaded);
}

/*
 * Turns the host's calls into calls on one CalendarViewController and on the event records of
 * CalendarDBManager. The first initialize() creates the controller, and createView() then fills in
 * the host's view, control area and menu from it. Launch options parsed by setExecParameters()
 * stay in m_execOption and m_execOptionFilePath; while the option is not empty, the group setters
 * leave the controller alone, and notifyViewAdded() uses both members to choose the day, select
 * the file and start the requested work. Listing, renaming and deleting events go straight to the
 * catalog and do not need the controller.
 */
#include "addons/calendar/main/CalendarThumbnailGroupView.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/util/CalendarUtility.h"
#include "addons/calendar/util/CalendarViewAlert.h"

#include "catalog/db/FileInformation.h"
#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/PlaceHolderView.h"
#include "common/launch/AnalyzeOption.h"
#include "common/settings/GeneralSettings.h"
#include "common/settings/PreferenceSettings.h"
#include "common/util/GXHelper.h"
#include "controls/appearance/GXGlobalMenuColors.h"

#include "platform/core/ClassRegistry.h"

#include <QFile>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(CalendarThumbnailGroupView, AddOnView)

namespace {

constexpr StatusCode kViewNotCreated = 0x80030002;

bool isEventGroup(const QString& type)
{
    return type == QLatin1String(CalendarViewController::kEventGroup);
}

// The saved date as a day in the calendar's range: the default date without a year or month,
// day 1 without a day.
QDate restoredDay(const CalendarViewController& controller, const CalendarDateComponents& saved)
{
    QDateTime date;
    if (!saved.hasYearAndMonth()) {
        date = controller.defaultDisplayDate();
    } else {
        // The undefined day is replaced before the clamp below, because kUndefined is a huge
        // number and would otherwise end up as the last day of the month.
        const int day = saved.day() == CalendarDateComponents::kUndefined ? 1 : saved.day();
        const QDate month(saved.year(), saved.month(), 1);
        // The day is clamped to the length of its month: a saved 2023-02-31 becomes 2023-02-28. A
        // year and month that form no valid date, such as month 13, give today instead.
        date = CalendarDays::dayStart(month.isValid() ? QDate(saved.year(), saved.month(), qBound(1, day, month.daysInMonth()))
                                                      : CalendarDays::today());
    }
    return CalendarDays::localDay(controller.dateCorrectByCalendarRange(date));
}

} // namespace

CalendarThumbnailGroupView::~CalendarThumbnailGroupView()
{
    // The observer's lambda captures this, so it must not outlive the object.
    platform::NotificationCenter::defaultCenter().removeObserver(m_liaisonObserver);
}

void CalendarThumbnailGroupView::initialize()
{
    // The counter is read before the base call here and after it in unInitialize(), so that nested
    // initialize() calls do not register a second observer.
    if (initializeCounter() == 0) {
        m_liaisonObserver = platform::NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("responseLiaisonResultNotification"), nullptr, [this](const platform::Notification& n) {
                // The observer is registered before the controller exists, so the sender is
                // compared on delivery. Results meant for another controller are ignored.
                if (m_controller && n.sender == m_controller.get())
                    responseLiaisonResult(n.userInfo.value(QStringLiteral("resultParam")));
            });
        // The controller survives unInitialize() and is reused by a later initialize(). It
        // receives the host pointer only on construction, so setDiraVudeIF() has to come before
        // the first initialize().
        if (!m_controller)
            m_controller = std::make_unique<CalendarViewController>(m_diraVudeIF);
    }
    AddOnView::initialize();
}

void CalendarThumbnailGroupView::unInitialize()
{
    AddOnView::unInitialize();
    if (initializeCounter() == 0) {
        platform::NotificationCenter::defaultCenter().removeObserver(m_liaisonObserver);
        m_liaisonObserver = 0;
    }
}

StatusCode CalendarThumbnailGroupView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView,
                                                  QMenu** menu)
{
    const StatusCode status = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    if (status != kStatusOK)
        return status;
    // The controller gets its owner and the file name preference before it builds the view.
    m_controller->setAddOnView(this);
    m_controller->setFileNameDisplay(fileNameDisplay());
    *addOnView = m_controller->createView();
    *controlView = m_controller->controlPlaceHolderView();
    *menu = m_controller->addOnMenu();
    // Clears the mark that destroyView() sets, since the same controller serves a view that is
    // created again.
    m_controller->setDestroyed(false);
    // All three parts are needed. On failure the out parameters still hold whatever the controller
    // returned, so a caller has to go by the status.
    return (*addOnView && *controlView && *menu) ? kStatusOK : kViewNotCreated;
}

bool CalendarThumbnailGroupView::canDestroyView()
{
    // The controller's answer decides, and without a controller nothing objects. The base class is
    // called as well, but its result does not change the answer.
    const bool answer = m_controller ? m_controller->canDestroyView() : true;
    AddOnView::canDestroyView();
    return answer;
}

void CalendarThumbnailGroupView::destroyView()
{
    // Only marks the controller as destroyed; the object itself stays, ready for the next
    // createView().
    if (m_controller)
        m_controller->setDestroyed(true);
}

void CalendarThumbnailGroupView::notifyPreferencesChanged()
{
    if (m_controller)
        m_controller->setFileNameDisplay(fileNameDisplay());
}

void CalendarThumbnailGroupView::notifyViewAdded()
{
    if (!m_controller)
        return;
    CalendarViewController& controller = *m_controller;
    // A launch option changes where the view opens: the saved jump date is then ignored, and a
    // file named in the options can supply the day.
    const bool keyword = !m_execOption.isEmpty();
    bool missingFile = false;
    QDate start;
    if (keyword && !m_execOptionFilePath.isEmpty()) {
        std::shared_ptr<FileInformation> info;
        // Three outcomes: a file with a valid taken date opens on that day; a file without one
        // leaves start invalid, so the saved display date is used below; a file that is not found
        // opens today and is reported at the end.
        if (CalendarDBManager::getFileInformation(m_execOptionFilePath, &info) == 0 && info) {
            if (info->takenDateTime().isValid())
                start = CalendarDays::localDay(info->takenDateTime());
        } else {
            start = CalendarDays::today();
            missingFile = true;
        }
    }
    // restoredDay() has already moved its result into the calendar's range, so only a day taken
    // from the launch file, or today in its place, needs the correction in the other branch.
    if (!start.isValid())
        start = restoredDay(controller, controller.settings()->displayDate());
    else
        start = CalendarDays::localDay(controller.dateCorrectByCalendarRange(CalendarDays::dayStart(start)));
    // The jump date follows the shown day unless a saved one with year and month exists.
    QDate jump = start;
    if (!keyword && controller.settings()->jumpDate().hasYearAndMonth())
        jump = restoredDay(controller, controller.settings()->jumpDate());

    // Day mode passes full dates, while month mode passes 0 as the jump day. With a start of
    // 2024-03-15 and a saved jump date of July 2023 without a day, both in range, day mode shows
    // 2024-03-15 and jumps to 2023, 7, 1; month mode shows March 2024 and jumps to 2023, 7, 0.
    if (controller.displayMode() == CalendarViewController::kModeDay) {
        controller.showDetailViewAt(start.year(), start.month(), start.day());
        controller.setJumpYear(jump.year(), jump.month(), jump.day());
    } else if (controller.displayMode() == CalendarViewController::kModeMonth) {
        controller.showGroupViewAt(start.year(), start.month());
        controller.setJumpYear(jump.year(), jump.month(), 0);
    }
    // Everything below belongs to a launch with an option; an ordinary start ends here.
    if (!keyword)
        return;
    // Selects the calendar's own group in the host's menu, to match the group type that
    // setExecParameters() has set. A host without this interface just skips the step.
    if (auto* menu = m_diraVudeIF ? m_diraVudeIF->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu"))
                                  : nullptr) {
        DiraVudeGlobalMenuNodeInfo node;
        const QVariantMap attributes { { QStringLiteral("AddOnId"), QString::fromLatin1(CalendarBundle::kAddOnId) },
                                       { QStringLiteral("Uniquekey"), QString::fromLatin1(CalendarViewController::kCalendarGroup) } };
        node.setAttribute(&attributes);
        menu->selectNode(&node);
    }
    if (!m_execOptionFilePath.isEmpty()) {
        // The alert comes after the view has been positioned, and the return keeps the requested
        // work from starting without its file.
        if (missingFile) {
            CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kLaunchFileNotInCatalog);
            return;
        }
        // The file is selected only in day mode and only when a view controller is active;
        // otherwise the launch goes on without a selection.
        if (controller.displayMode() == CalendarViewController::kModeDay && controller.activeViewController())
            controller.activeViewController()->selectItemAtPath(m_execOptionFilePath);
    }
    // Maps the launch option to a type of work. An option that the table does not list gives an
    // empty string, and nothing is started.
    const QString liaison = controller.resources()->execOptionAndLiaisonType().value(m_execOption).toString();
    if (!liaison.isEmpty())
        controller.performWorkshop(liaison);
}

StatusCode CalendarThumbnailGroupView::setThumbnailGroupType(const QString& groupType)
{
    // While a launch option is set, the call reports success but changes nothing, so the group
    // chosen by setExecParameters() stays. This test comes first, so even an empty or unsupported
    // type is answered with kStatusOK then.
    if (!m_execOption.isEmpty())
        return kStatusOK;
    if (groupType.isEmpty())
        return kStatusInvalidArgument;
    if (!CalendarViewController::supportedGroupTypes().contains(groupType))
        return kStatusGroupTypeUnsupported;
    if (m_controller)
        m_controller->setGroupType(groupType);
    return kStatusOK;
}

QString CalendarThumbnailGroupView::getThumbnailGroupType()
{
    return m_controller ? m_controller->groupType() : QString();
}

StatusCode CalendarThumbnailGroupView::setThumbnailGroupId(const QString& groupId)
{
    if (!m_execOption.isEmpty())
        return kStatusOK;
    // A null id and an empty one differ here: QString() is passed on to the controller, while
    // QString("") is refused.
    if (!groupId.isNull() && groupId.isEmpty())
        return kStatusInvalidArgument;
    return m_controller ? m_controller->setThumbnailGroupId(groupId) : kStatusNotInitialized;
}

QString CalendarThumbnailGroupView::getThumbnailGroupId()
{
    return m_controller ? m_controller->groupId() : QString();
}

StatusCode CalendarThumbnailGroupView::deleteThumbnailGroup(const QString& groupType, const QString& groupId)
{
    if (!isEventGroup(groupType))
        return kStatusGroupTypeUnsupported;
    // The record is read only to name the event in the question. If none is found, the question is
    // asked with an empty name.
    const CalendarEventMasterObjectPtr master =
        CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(groupId.toUInt()));
    // A callback from setConfirmDelete() replaces the alert completely; without one, only the
    // alert's answer 1 counts as consent.
    const bool confirmed = m_confirmDelete
        ? m_confirmDelete()
        : CalendarViewAlert::askToDelete(CalendarViewAlert::deleteEventsQuestion({ master ? master->eventName() : QString() }))
            == 1;
    if (!confirmed)
        return kStatusGroupDeleteDeclined;
    return CalendarDBManager::deleteMasterEventObject(groupId.toUInt());
}

StatusCode CalendarThumbnailGroupView::renameThumbnailGroup(const QString& groupType, const QString& groupId,
                                                            const QString& groupName, QString* resultName)
{
    if (!isEventGroup(groupType))
        return kStatusGroupTypeUnsupported;
    // Cleared before the name is checked, so a refused name leaves the result empty rather than
    // holding an old value.
    if (resultName)
        resultName->clear();
    const QString name = GXHelper::correctEventName(groupName);
    if (name.isEmpty())
        return kStatusInvalidArgument;
    // The caller gets the corrected name even if the lookup or the write below fails, so the
    // result alone does not prove that the event was renamed.
    if (resultName)
        *resultName = name;
    const quint32 id = groupId.toUInt();
    const CalendarEventMasterObjectPtr master =
        CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(id));
    if (!master)
        return kStatusFailure;
    // An unchanged name counts as success and saves a write to the catalog.
    if (master->eventName() == name)
        return kStatusOK;
    // The call takes the whole set of properties, so the current values are passed along with the
    // new name; leaving one out would overwrite it.
    return CalendarDBManager::setEventMasterProperties(id, master->eventType(), master->eventSubType(), name,
                                                       master->eventColor(), master->eventPrimaryFilePath(),
                                                       master->eventNodeIconPath());
}

QVariantMap CalendarThumbnailGroupView::eventGroupNode(quint32 masterId, const QString& name, const QString& iconPath)
{
    // The identifier is the id as decimal text, the form that deleteThumbnailGroup() and
    // renameThumbnailGroup() turn back into a number. The four images show the same icon and
    // differ only in the colour of the frame.
    return {
        { QStringLiteral("Type"), QString::fromLatin1(CalendarViewController::kEventGroup) },
        { QStringLiteral("Identifier"), QString::number(masterId) },
        { QStringLiteral("Name"), name },
        { QStringLiteral("Image"), CalendarUtility::thumbnailNodeIcon(iconPath, GXGlobalMenuColors::thumbnailFrameColor()) },
        { QStringLiteral("ImageButtonDown"),
          CalendarUtility::thumbnailNodeIcon(iconPath, GXGlobalMenuColors::thumbnailFrameClickColor()) },
        { QStringLiteral("ImageMouseOver"),
          CalendarUtility::thumbnailNodeIcon(iconPath, GXGlobalMenuColors::thumbnailFrameMouseOverColor()) },
        { QStringLiteral("ImageHold"),
          CalendarUtility::thumbnailNodeIcon(iconPath, GXGlobalMenuColors::thumbnailFrameSelectionColor()) },
    };
}

// Listing also repairs: events without a primary file or without an icon on disk are completed on
// the way, so this call can write to the catalog and to the icon folder.
StatusCode CalendarThumbnailGroupView::enumThumbnailGroups(QVariantList* groups)
{
    if (!groups)
        return kStatusInvalidArgument;
    groups->clear();
    const std::optional<CalendarEventMasterObjectList> masters = CalendarDBManager::getEventMasterObjects();
    // No list of events still counts as success; the caller gets the emptied list.
    if (!masters)
        return kStatusOK;
    for (const CalendarEventMasterObjectPtr& master : *masters) {
        const quint32 id = master->eventMasterId();
        QString iconPath = master->eventNodeIconPath();
        // The first file of the event becomes its primary file and supplies the icon. An event
        // without files gets an empty path and no icon, and so takes this branch again on the next
        // listing.
        if (master->eventPrimaryFilePath().isEmpty()) {
            // Only the event's own file in the icon folder goes, whatever path the record names.
            CalendarUtility::deleteNodeIcon(id);
            const QStringList files = CalendarDBManager::getEventFilePathArray(id);
            const QString primary = files.isEmpty() ? QString() : files.first();
            iconPath = primary.isEmpty() ? QString() : CalendarUtility::saveNodeIcon(primary, id);
            CalendarDBManager::setEventMasterProperties(id, master->eventType(), master->eventSubType(),
                                                        master->eventName(), master->eventColor(), primary, iconPath);
        } else if (iconPath.isEmpty() || !QFileInfo::exists(iconPath)) {
            // The primary file is known but its icon is missing, so only the icon is made again.
            // The new path goes into the node; the record is not written here.
            iconPath = CalendarUtility::saveNodeIcon(master->eventPrimaryFilePath(), id);
        }
        groups->append(eventGroupNode(id, master->eventName(), iconPath));
    }
    return kStatusOK;
}

// Adding, moving, copying and creating through this interface are refused with a fixed answer and
// have no side effects. Files reach an event through
// CalendarViewDragAndDropController::dropFiles() instead.
StatusCode CalendarThumbnailGroupView::addThumbnails(const QString&, const QString&, const QVariantList&)
{
    return kStatusFailure;
}

StatusCode CalendarThumbnailGroupView::moveThumbnails(const QString&, const QString&, const QString&, const QString&,
                                                      const QVariantList&, bool)
{
    return kStatusFailure;
}

StatusCode CalendarThumbnailGroupView::moveThumbnailGroup(const QString&, const QString&, const QString&,
                                                          const QString&, bool)
{
    return kStatusFailure;
}

bool CalendarThumbnailGroupView::canAssistRename(const QString&, const QString&)
{
    return false;
}

StatusCode CalendarThumbnailGroupView::createThumbnaimlGroup(const QString&, const QString&)
{
    return kStatusFailure;
}

StatusCode CalendarThumbnailGroupView::copyThumbnails(const QString&, const QString&, const QString&, const QString&,
                                                      const QVariantList&)
{
    return kStatusFailure;
}

StatusCode CalendarThumbnailGroupView::setExecParameters(const QString& launchOptions)
{
    // The controller is used below without a further check and exists only after initialize().
    if (initializeCounter() <= 0)
        return kStatusNotInitialized;
    if (!launchOptions.isEmpty()) {
        const QStringList items = AnalyzeOption::divideExecOption(launchOptions);
        m_execOption = AnalyzeOption::optionParameter(items, QStringLiteral("f"));
        // Cleared before the list file is read, so a failure below cannot leave the path of an
        // earlier launch behind.
        m_execOptionFilePath.clear();
        const QString listFile = AnalyzeOption::optionParameter(items, QStringLiteral("d"));
        if (!listFile.isNull()) {
            QFile file(listFile);
            if (!file.exists() || !file.open(QIODevice::ReadOnly))
                return kStatusInvalidArgument;
            // Only the first line that is not empty is used: a file with "/a/1.jpg" and "/a/2.jpg"
            // on two lines gives "/a/1.jpg". A file without such a line is an invalid argument.
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lines.isEmpty())
                return kStatusInvalidArgument;
            m_execOptionFilePath = lines.first();
        }
    }
    // Reached with empty launch options too. Day mode matters to notifyViewAdded(), which can
    // select the launch file only in that mode.
    m_controller->setGroupType(QString::fromLatin1(CalendarViewController::kCalendarGroup));
    m_controller->settings()->setDisplayMode(CalendarViewController::kModeDay);
    return kStatusOK;
}

StatusCode CalendarThumbnailGroupView::responseLiaisonResult(const QVariant& result)
{
    (void)result;
    return kStatusOK;
}

bool CalendarThumbnailGroupView::fileNameDisplay() const
{
    // Any missing link, from the host to the general settings, ends in false. The settings object
    // belongs to this function and is released on return, so only the plain value leaves it.
    auto* preferences = m_diraVudeIF
        ? m_diraVudeIF->queryInterface<IDiraVudePreferences>(QStringLiteral("IDiraVudePreferences"))
        : nullptr;
    std::unique_ptr<PreferenceSettings> settings;
    if (!preferences || preferences->getPreferences(&settings) != kStatusOK || !settings || !settings->generalSettings())
        return false;
    return settings->generalSettings()->fileNameDisplay();
}

/*
 * Decides whether a drag may be dropped on a tree node and carries out the drop. canExecuteDrop()
 * checks the payload and the target and writes the accepted path list back onto the pasteboard;
 * executeDrop() acts only on that entry, so it needs a successful canExecuteDrop() on the same
 * pasteboard first. The work runs through a modal message window that calls messageWindowDoWork(),
 * which passes the list to dropFiles() and leaves the result in m_workStatus for executeDrop() to
 * return.
 */
#include "addons/calendar/main/CalendarViewDragAndDropController.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarDays.h"

#include "common/ui/MessageWindowController.h"

#include <QWidget>

#include "platform/core/ClassRegistry.h"
#include "controls/collection/GXDragPayload.h"

#include <QMimeData>

LUMENO_REGISTER_CLASS(CalendarViewDragAndDropController, platform::Object)

namespace {

// The key that links the two halves of a drop: canExecuteDrop() stores the accepted path list
// under it, and executeDrop() fails without it.
const QString kAcceptTypeInfo = QStringLiteral("AcceptTypeInfo");
// Bounds on what a payload may hold.
constexpr qsizetype kMaxTypeInfos = 16;
constexpr qsizetype kMaxPaths = 100000;

bool isText(const QVariant& value)
{
    // The type is compared because toString() would also convert other values, turning the number
    // 5 into "5".
    return value.typeId() == QMetaType::QString;
}

bool isCalendarSource(const QString& source)
{
    return source == QLatin1String("CALENDAR_GROUP") || source == QLatin1String("CALENDAR")
        || source == QLatin1String("EVENT");
}

// The target event's id; none for a node that is not an event node.
std::optional<quint32> eventIdOf(const QVariantMap& nodeInfo)
{
    // "12" gives 12, while an empty or non-numeric NodeId gives no id, so 0 is never returned
    // merely because the conversion failed.
    bool ok = false;
    const quint32 id = nodeInfo.value(QStringLiteral("NodeId")).toString().toUInt(&ok);
    return ok ? std::optional<quint32>(id) : std::nullopt;
}

bool isEventNode(const QVariantMap& nodeInfo)
{
    // An event node lies directly below the event group, so its path has two parts, such as the
    // group's name and "12". The group itself has one part, and deeper nodes have more.
    const QStringList path = nodeInfo.value(QStringLiteral("FullPath")).toString().split(QLatin1Char('/'));
    return path.size() == 2 && path.first() == QLatin1String(CalendarViewController::kEventGroup);
}

} // namespace

std::optional<QVariantMap> CalendarViewDragAndDropController::readPayload(const QMimeData* pasteboard)
{
    return GXDragPayload::read(pasteboard);
}

std::optional<QVariantMap> CalendarViewDragAndDropController::checkedPathList(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap info = value.toMap();
    if (info.value(QStringLiteral("Type")).toString() != QLatin1String("PathList") || !isText(info.value(QStringLiteral("Type"))))
        return std::nullopt;
    const QVariant operation = info.value(QStringLiteral("Operation"));
    // A missing operation is allowed here, but canExecuteDrop() then finds neither "Copy" nor
    // "CopyOrMove" and accepts nothing.
    if (operation.isValid() && !isText(operation))
        return std::nullopt;
    const QVariant content = info.value(QStringLiteral("Content"));
    // Both list types are allowed, since toList() turns a string list into a variant list as well.
    if (content.typeId() != QMetaType::QVariantList && content.typeId() != QMetaType::QStringList)
        return std::nullopt;
    const QVariantList items = content.toList();
    if (items.size() > kMaxPaths)
        return std::nullopt;
    // A single entry that is not text or not an absolute path refuses the whole list. An empty
    // list passes.
    for (const QVariant& item : items) {
        if (!isText(item) || !item.toString().startsWith(QLatin1Char('/')))
            return std::nullopt;
    }
    return info;
}

QStringList CalendarViewDragAndDropController::pathsOf(const QVariantMap& typeInfo)
{
    // Does no checking of its own; the callers here pass maps that come from checkedPathList().
    QStringList paths;
    for (const QVariant& item : typeInfo.value(QStringLiteral("Content")).toList())
        paths << item.toString();
    return paths;
}

StatusCode CalendarViewDragAndDropController::canExecuteDrop(const QMimeData* pasteboard, quint32 modifierFlags,
                                                             const QVariantMap& nodeInfo, quint32* dragOperation)
{
    (void)modifierFlags;
    // The largest quint32 value is set first, so an invalid call is not mistaken for a decided
    // operation, not even for kOperationNone.
    if (dragOperation)
        *dragOperation = quint32(-1);
    if (!pasteboard || nodeInfo.isEmpty() || !dragOperation)
        return kStatusInvalidArgument;
    std::optional<QVariantMap> payload = readPayload(pasteboard);
    if (!payload) {
        *dragOperation = kOperationNone;
        return kStatusOK;
    }
    const QVariant source = payload->value(QStringLiteral("Source"));
    std::optional<QVariantMap> pathList;
    // A drag from another source, or one with a malformed list, leaves pathList empty and ends
    // below as kOperationNone with kStatusFailure.
    if (isText(source) && isCalendarSource(source.toString())) {
        const QVariant list = payload->value(QStringLiteral("TypeInfoList"));
        if (list.typeId() == QMetaType::QVariantList && list.toList().size() <= kMaxTypeInfos) {
            for (const QVariant& item : list.toList()) {
                if (item.typeId() == QMetaType::QVariantMap
                    && item.toMap().value(QStringLiteral("Type")) == QStringLiteral("PathList")) {
                    // The first path list decides. If it fails the check, later entries are not
                    // tried.
                    pathList = checkedPathList(item);
                    break;
                }
            }
        }
    }
    const QString nodeId = nodeInfo.value(QStringLiteral("NodeId")).toString();
    const QString fullPath = nodeInfo.value(QStringLiteral("FullPath")).toString();
    // The two group nodes are not targets themselves. The refusal is a regular answer, so the
    // status is kStatusOK.
    if ((nodeId == QLatin1String(CalendarViewController::kCalendarGroup)
         && fullPath == QLatin1String(CalendarViewController::kCalendarGroup))
        || (nodeId == QLatin1String(CalendarViewController::kEventGroup)
            && fullPath == QLatin1String(CalendarViewController::kEventGroup))) {
        *dragOperation = kOperationNone;
        return kStatusOK;
    }
    if (pathList) {
        const std::optional<quint32> target = eventIdOf(nodeInfo);
        const QStringList paths = CalendarDBManager::hitTestWithFilePathArray(pathsOf(*pathList));
        for (const QDateTime& day : CalendarDBManager::getFilesTakenDates(paths)) {
            const QDate date = CalendarDays::localDay(day);
            const CalendarEventMasterObjectList masters =
                CalendarDBManager::getEventMasterObjectsWithYear(date.year(), date.month(), date.day());
            // A day with a free row can take one more event. On a full day the drop is possible
            // only if the target is already among that day's events: with events 3, 5, 8 and 9, a
            // drop on 8 passes and one on 12 is refused. One such day refuses the whole drag.
            if (masters.size() < CalendarViewController::kEventRows)
                continue;
            const bool onTarget = target && std::any_of(masters.begin(), masters.end(), [&](const auto& master) {
                                      return master->eventMasterId() == *target;
                                  });
            if (!onTarget) {
                *dragOperation = kOperationNone;
                return kStatusOK;
            }
        }
    }
    // Takes out an entry accepted earlier, so that the payload written below holds only the
    // present decision.
    payload->remove(kAcceptTypeInfo);
    quint32 operation = kOperationNone;
    if (pathList) {
        // "Copy" is accepted unchanged, while "CopyOrMove" is settled as a move in a copy of the
        // list. The choice affects the reported operation only; dropFiles() does not read it and
        // links the files either way.
        const QString offered = pathList->value(QStringLiteral("Operation")).toString();
        if (offered == QLatin1String("Copy")) {
            operation = kOperationCopy;
            payload->insert(kAcceptTypeInfo, *pathList);
        } else if (offered == QLatin1String("CopyOrMove")) {
            operation = kOperationMove;
            QVariantMap accepted = *pathList;
            accepted.insert(QStringLiteral("Operation"), QStringLiteral("Move"));
            payload->insert(kAcceptTypeInfo, accepted);
        }
        // The pasteboard is the drag's own, handed as const through the contract; the accepted
        // entry has to travel on it to the drop.
        GXDragPayload::write(const_cast<QMimeData*>(pasteboard), *payload);
    }
    *dragOperation = operation;
    return operation == kOperationNone ? kStatusFailure : kStatusOK;
}

StatusCode CalendarViewDragAndDropController::executeDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo,
                                                          QWidget* ownerWindow)
{
    if (!pasteboard || nodeInfo.isEmpty())
        return kStatusInvalidArgument;
    const std::optional<QVariantMap> payload = readPayload(pasteboard);
    if (!payload || !payload->contains(kAcceptTypeInfo))
        return kStatusFailure;
    MessageWindowController window;
    window.setParentWindow(ownerWindow);
    window.setTitle(QString(), CalendarBundle::localizedString(QStringLiteral("Calendar_00130")), QString());
    window.showCancelButton(false);
    window.showIndicator(false);
    // Preset to failure, so a run in which the worker never sets a status is not reported as
    // success.
    m_workStatus = kStatusFailure;
    window.runModalWithDelegate(this, std::any(std::make_pair(payload->value(kAcceptTypeInfo), nodeInfo)));
    return m_workStatus;
}

void CalendarViewDragAndDropController::messageWindowDoWork(MessageWindowController* controller,
                                                            MessageWindowWorkerArgument* args)
{
    (void)controller;
    // The cast matches only the exact pair type that executeDrop() packs. If either side changes
    // its type, the pointer is null and the preset failure stands.
    const auto* pair = std::any_cast<std::pair<QVariant, QVariantMap>>(&args->argument());
    if (!pair)
        return;
    // The list has travelled over the pasteboard since canExecuteDrop(), so it is checked again
    // before its paths are used.
    const std::optional<QVariantMap> accept = checkedPathList(pair->first);
    m_workStatus = accept ? dropFiles(*accept, pair->second) : kStatusFailure;
}

StatusCode CalendarViewDragAndDropController::dropFiles(const QVariantMap& acceptTypeInfo, const QVariantMap& nodeInfo)
{
    const std::optional<quint32> masterId = eventIdOf(nodeInfo);
    // Both tests are needed: a numeric NodeId alone could belong to a node outside the event
    // group.
    if (!isEventNode(nodeInfo) || !masterId)
        return kStatusFailure;
    const QStringList paths = CalendarDBManager::hitTestWithFilePathArray(pathsOf(acceptTypeInfo));
    const StatusCode linked = CalendarDBManager::registerEventFileObjects(*masterId, paths);
    // The periods are extended only after the files have been linked, so a failed link adds no
    // days to the event.
    if (linked != kStatusOK)
        return linked;
    const QVariantList ranges = CalendarDays::dateRanges(CalendarDBManager::getFilesTakenDates(paths));
    return CalendarDBManager::updateEventPeriodWithMasterId(*masterId, -1, ranges);
}

// The user's events: event masters (a name, a colour, a category, a cover image and member
// files), each spread over events (date ranges kept in the catalog's GMT form, handed in and
// out in local time). Removed masters and events stay in the catalog marked and are left out
// of every list. Member files the user may no longer read are marked unreadable (state -10)
// when they are handed out, never dropped from the answer.
#include "catalog/db/EventService.h"

#include "catalog/db/CorvexEventMasterObjectExtension.h"
#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/EventInfo.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/db/MasterEventRelation.h"
#include "catalog/db/MasterFileRelation.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFileObject.h"

#include <algorithm>

using facade::as;
using MasterExt = CorvexEventMasterObjectExtension;
using EventExt = CorvexEventObjectExtension;

namespace {

// The steps a change of a master's relations takes with a change set in hand.
enum class MasterStep { RegisterEvents, UnregisterEvents, RegisterFiles, UnregisterFiles };

} // namespace

// A three-way compare on the start moment: 1 May against 3 May gives -1, swapped it gives 1, and
// two equal moments give 0. getEventObjects turns it into the less-than test that std::stable_sort
// needs by asking for a result below 0.
int EventService::sortEventStartDateFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    const auto ea = as<CorvexEventObject>(a), eb = as<CorvexEventObject>(b);
    if (!ea || !eb || ea->startDate().isNull() || eb->startDate().isNull())
        return 0;
    const QDateTime da = ea->startDate().toDateTime(), db = eb->startDate().toDateTime();
    return da < db ? -1 : (db < da ? 1 : 0);
}

// Builds the master in memory, fills its fields under one change set, then stores it. The new
// object reaches the caller through `master` only when both the add and the update succeed.
quint32 EventService::registerEventMasterObject(qint32 type, qint32 subType, const QString& name,
                                                const EventInfo* info, CorvexObjectPtr* master)
{
    // Only a null name is refused. An empty QString that is not null passes and is stored as the
    // name.
    if (name.isNull() || !info || !master)
        return kCatalogFailure;
    // Cleared before the first step that can fail, so a caller never reads an object left over
    // from an earlier call next to a failure code.
    master->reset();
    // From here on each path must reach startRegistering. That is why the argument checks return
    // before this call and no later step returns early.
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    auto updates = std::make_shared<UpdateCorvexObjects>();
    const CorvexObjectPtr made = createEventMasterObject(updates.get());
    const auto m = as<CorvexEventMasterObject>(made);
    // Types are stored as 64-bit values although the parameters are 32-bit.
    // setEventMasterProperties wraps them the same way, so the field keeps one variant type
    // whichever method wrote it.
    MasterExt::setEventTypeEx(*m, QVariant::fromValue(qint64(type)), updates.get());
    MasterExt::setEventSubTypeEx(*m, QVariant::fromValue(qint64(subType)), updates.get());
    MasterExt::setEventNameEx(*m, name, updates.get());
    MasterExt::setCustomDataEx(*m, EventInfo::encodeEventInfo(info), updates.get());
    // A master that was not stored is not handed out as if it were.
    quint32 result = CorvexUtilWrapper::addObjects({made}, kCorvexEventMasterObjectType, updates.get());
    // The update runs only on a master that the add has stored; after a failed add its code is
    // kept and returned.
    if (result == kCatalogSuccess)
        result = CorvexUtilWrapper::updateObjects({made}, kCorvexEventMasterObjectType, updates.get());
    if (result == kCatalogSuccess)
        *master = made;
    // Sent whether or not the writes succeeded; the outcome travels in the return value alone.
    announce(UpdateCorvexObjects::kUpdateMasterObjects, updates);
    startRegistering();
    return result;
}

// Changes just the fields whose arguments carry a value, then writes the master once. With type 3,
// subtype 0, a null name and a null info, the type is the one field set.
quint32 EventService::setEventMasterProperties(const CorvexObjectPtr& object, qint32 eventType, qint32 eventSubType,
                                               const QString& eventName, const EventInfo* eventInfo)
{
    const auto master = as<CorvexEventMasterObject>(object);
    if (!master)
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    auto updates = std::make_shared<UpdateCorvexObjects>();
    if (eventType > 0)
        MasterExt::setEventTypeEx(*master, QVariant::fromValue(qint64(eventType)), updates.get());
    if (eventSubType > 0)
        MasterExt::setEventSubTypeEx(*master, QVariant::fromValue(qint64(eventSubType)), updates.get());
    // The test is for null, not for empty: a null QString keeps the old name, while an empty one
    // that is not null replaces it.
    if (!eventName.isNull())
        MasterExt::setEventNameEx(*master, eventName, updates.get());
    // The encoded info replaces the custom data as a whole. To change just the colour, a caller
    // reads the present info with getEventInfo, alters it and passes it back, or the image path is
    // lost.
    if (eventInfo)
        MasterExt::setCustomDataEx(*master, EventInfo::encodeEventInfo(eventInfo), updates.get());
    const quint32 result = CorvexUtilWrapper::updateObjects({object}, kCorvexEventMasterObjectType, updates.get());
    announce(UpdateCorvexObjects::kUpdateMasterObjects, updates);
    startRegistering();
    return result;
}

// Reverses the encoding done by registerEventMasterObject and setEventMasterProperties. A master
// without custom data is not an error: the answer is success with an empty pointer, so callers
// must test the pointer as well as the code.
quint32 EventService::getEventInfo(const CorvexObjectPtr& object, std::unique_ptr<EventInfo>* eventInfo)
{
    const auto master = as<CorvexEventMasterObject>(object);
    if (!master || !eventInfo)
        return kCatalogFailure;
    eventInfo->reset();
    const QVariant data = master->customData();
    if (!data.isNull())
        *eventInfo = EventInfo::decodeEventInfo(data.toByteArray());
    return kCatalogSuccess;
}

// Works in three stages: gather the events and files of the masters, cut those relations, then
// remove the masters and their events. Gathering comes first because the relations can no longer
// be read from the masters once they are cut.
quint32 EventService::unregisterEventMasterObjects(const CorvexObjectList& masters)
{
    if (masters.empty())
        return kCatalogSuccess;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    auto updates = std::make_shared<UpdateCorvexObjects>();
    // The two dictionaries keep each master together with its own events or files for the cutting
    // loops. allEvents is the flat list of the same events, needed for the single removal call at
    // the end.
    MasterEventRelationDictionary eventsOf;
    MasterFileRelationDictionary filesOf;
    CorvexObjectList allEvents;
    quint32 result = kCatalogSuccess;
    for (const CorvexObjectPtr& m : masters) {
        OptionalCorvexObjectList events, files;
        // getEventObjects leaves out events already marked as removed, so those are neither
        // unlinked nor removed a second time here.
        getEventObjects(m, &events);
        if (events && !events->empty()) {
            allEvents.insert(allEvents.end(), events->begin(), events->end());
            MasterEventRelation::addEvents(&eventsOf, m, *events);
        }
        // This read has a side effect: getEventFileObjects marks member files the user may no
        // longer read and writes those marks, even though the master is about to go.
        result = getEventFileObjects(m, &files);
        if (files && !files->empty())
            MasterFileRelation::addFiles(&filesOf, m, *files);
    }
    for (const auto& entry : eventsOf)
        MasterExt::unregisterEventObjectsEx(*as<CorvexEventMasterObject>(entry->master()), entry->events(), nullptr,
                                            updates.get());
    for (const auto& entry : filesOf) {
        const auto master = as<CorvexEventMasterObject>(entry->master());
        MasterExt::unregisterFileObjectsEx(*master, entry->files(), nullptr, updates.get());
        // The cover image is a link of its own beside the member files, so cutting the file
        // relations does not stand in for this step. It is looked up first because a master may
        // have no cover.
        CorvexObjectPtr primary;
        MasterExt::getPrimaryFileObjectEx(*master, &primary);
        if (primary)
            MasterExt::unregisterPrimaryFileObjectEx(*master, updates.get());
        // A master that loses files is listed as updated as well as removed. One that has only
        // events is not added to the update list by this loop.
        updates->edit([&](UpdateCorvexObjects::Fields& f) {
            CorvexUtilWrapper::addObjectToArray(f.updateMasters, entry->master(), f.updateMastersDictionary);
        });
    }
    // Only masters and events are removed. The member files were merely unlinked above and stay in
    // the catalog as files of their own.
    CorvexUtilWrapper::removeObjects(masters, kCorvexEventMasterObjectType, updates.get());
    if (!allEvents.empty())
        CorvexUtilWrapper::removeObjects(allEvents, kCorvexEventObjectType, updates.get());
    // Nothing is announced when the change set has no updated masters, removed masters or removed
    // events; listeners are not woken for an empty change.
    if (!updates->updateMasters().empty() || !updates->removeMasters().empty() || !updates->removeEvents().empty())
        announce(UpdateCorvexObjects::kUpdateMasterObjects, updates);
    startRegistering();
    return result;
}

// An empty catalog and a failed read both leave `masters` unset, so the return code is what tells
// them apart. A list that is set always has at least one entry.
quint32 EventService::getEventMasterObjects(OptionalCorvexObjectList* masters)
{
    if (!masters)
        return kCatalogFailure;
    masters->reset();
    OptionalCorvexObjectList all;
    const quint32 result = CorvexUtilWrapper::getObjects(&all, kCorvexEventMasterObjectType);
    if (result == kCatalogSuccess && all && !all->empty())
        *masters = std::move(all);
    return result;
}

// Goes from an event back to the master it belongs to.
quint32 EventService::getEventMasterObject(const CorvexObjectPtr& object, CorvexObjectPtr* master)
{
    if (!master)
        return kCatalogFailure;
    master->reset();
    const auto event = as<CorvexEventObject>(object);
    // An object that is not an event is answered with success and a null master, unlike a null
    // output pointer, which is a failure. Callers must check the master before using it.
    if (!event)
        return kCatalogSuccess;
    CorvexObjectPtr found;
    const quint32 result = EventExt::getEventMasterObjectEx(*event, &found);
    if (found)
        *master = std::move(found);
    return result;
}

// Runs one query for each id and joins the hits in the order of the ids. For ids 7, 2, 7 the
// master with id 7 comes first and appears again at the end, as duplicates are not folded.
quint32 EventService::getEventMasterObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* masters)
{
    if (!masters)
        return kCatalogFailure;
    masters->reset();
    CorvexObjectList found;
    quint32 result = kCatalogSuccess;
    for (const QVariant& id : ids) {
        OptionalCorvexObjectList hit;
        result = CorvexUtilWrapper::getObjectsWithQuery(kCorvexEventMasterObjectType, QStringLiteral("eventMasterId"),
                                                        QStringLiteral("=="), id, CorvexUtilWrapper::kPropObject14,
                                                        &hit);
        if (hit)
            found.insert(found.end(), hit->begin(), hit->end());
    }
    if (result != kCatalogSuccess)
        return result;
    // An id list that is empty, or whose ids match nothing, gives success with the output unset,
    // not an empty list.
    if (!found.empty())
        *masters = std::move(found);
    return kCatalogSuccess;
}

// Returns the master's events by start date without the removed ones. Other methods here rely on
// that filter, such as unregisterEventMasterObjects.
quint32 EventService::getEventObjects(const CorvexObjectPtr& object, OptionalCorvexObjectList* events)
{
    const auto master = as<CorvexEventMasterObject>(object);
    if (!master || !events)
        return kCatalogFailure;
    events->reset();
    OptionalCorvexObjectList own;
    const quint32 result = MasterExt::getEventObjectsEx(*master, &own);
    // No events is not a failure: the code returned here is then kCatalogSuccess and the output
    // stays unset.
    if (result != kCatalogSuccess || !own || own->empty())
        return result;
    CorvexObjectList sorted = *own;
    // The stable sort keeps events that start at the same moment in the order the master's
    // relation gave them, so repeated calls list them alike.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) {
        return sortEventStartDateFunction(a, b) < 0;
    });
    // A removed event is only marked and can still be in the master's relation, so it is filtered
    // out here. remove_if keeps the order of the rest, so the list stays sorted.
    sorted.erase(std::remove_if(sorted.begin(), sorted.end(),
                                [](const CorvexObjectPtr& e) {
                                    return CorvexUtilWrapper::isRemovedObject(e.get(), kCorvexEventObjectType);
                                }),
                 sorted.end());
    if (!sorted.empty())
        *events = std::move(sorted);
    return result;
}

namespace {

// One change of a master's events or member files, with the master written afterwards.
quint32 masterStep(CorvexEventMasterObject& master, const CorvexObjectPtr& masterObject, MasterStep step,
                   const CorvexObjectList& objects, UpdateCorvexObjects* updates)
{
    quint32 result = kCatalogSuccess;
    switch (step) {
    case MasterStep::RegisterEvents:
        result = MasterExt::registerEventObjectsEx(master, objects, nullptr, updates);
        break;
    case MasterStep::UnregisterEvents:
        result = MasterExt::unregisterEventObjectsEx(master, objects, nullptr, updates);
        break;
    case MasterStep::RegisterFiles:
        result = MasterExt::registerFileObjectsEx(master, objects, nullptr, updates);
        break;
    // The cover may be one of the files being taken out. It is unlinked first in that case, so the
    // master does not keep a cover that is no longer a member; a cover outside the list stays.
    case MasterStep::UnregisterFiles: {
        CorvexObjectPtr primary;
        MasterExt::getPrimaryFileObjectEx(master, &primary);
        if (primary && facade::listHolds(objects, primary.get()))
            result = MasterExt::unregisterPrimaryFileObjectEx(master, updates);
        // If the cover could not be unlinked, the member files are left linked and the failing
        // code goes back to the caller.
        if (result == kCatalogSuccess)
            result = MasterExt::unregisterFileObjectsEx(master, objects, nullptr, updates);
        break;
    }
    }
    // The relation calls work on the master in hand; this call writes it, and only after the step
    // succeeded.
    if (result == kCatalogSuccess)
        result = CorvexUtilWrapper::updateObjects({masterObject}, kCorvexEventMasterObjectType, updates);
    return result;
}

} // namespace

// Generates the long and the short form of one relation change. An empty list is a success that
// neither pauses registration nor announces anything. In the long form a null `updates` makes
// ChangeSet supply its own set, which is announced here; a set passed in is left for its owner to
// announce.
#define MASTER_RELATION_OPERATION(Name, Step)                                                                        \
    quint32 EventService::Name(const CorvexObjectPtr& object, const CorvexObjectList& objects,                       \
                               UpdateCorvexObjects* updates)                                                         \
    {                                                                                                                \
        const auto master = as<CorvexEventMasterObject>(object);                                                     \
        if (!master)                                                                                                 \
            return kCatalogFailure;                                                                                  \
        if (objects.empty())                                                                                         \
            return kCatalogSuccess;                                                                                  \
        stopRegisteringSyncWithTime(kWriteDelayTicks);                                                               \
        const facade::ChangeSet set(updates);                                                                        \
        const quint32 result = masterStep(*master, object, Step, objects, set.get());                               \
        if (set.isOwn())                                                                                             \
            announce(UpdateCorvexObjects::kUpdateMasterObjects, set.own());                                          \
        startRegistering();                                                                                          \
        return result;                                                                                               \
    }                                                                                                                \
    quint32 EventService::Name(const CorvexObjectPtr& object, const CorvexObjectList& objects)                       \
    {                                                                                                                \
        if (!as<CorvexEventMasterObject>(object))                                                                    \
            return kCatalogFailure;                                                                                  \
        if (objects.empty())                                                                                         \
            return kCatalogSuccess;                                                                                  \
        return withOwnChangeSet(UpdateCorvexObjects::kUpdateMasterObjects,                                           \
                                [&](UpdateCorvexObjects* updates) { return Name(object, objects, updates); });       \
    }
// Each line yields two overloads that differ only in the step handed to masterStep. The short
// form's inner call has three arguments, which is what selects the long form and not itself.
MASTER_RELATION_OPERATION(registerEventObjects, MasterStep::RegisterEvents)
MASTER_RELATION_OPERATION(unregisterEventObjects, MasterStep::UnregisterEvents)
MASTER_RELATION_OPERATION(registerEventFileObjects, MasterStep::RegisterFiles)
MASTER_RELATION_OPERATION(unregisterEventFileObjects, MasterStep::UnregisterFiles)
#undef MASTER_RELATION_OPERATION

quint32 EventService::registerEventObjectWithDate(const CorvexObjectPtr& object, const QDateTime& startDate,
                                                  const QDateTime& endDate, UpdateCorvexObjects* updates)
{
    const auto master = as<CorvexEventMasterObject>(object);
    // A default-made QDateTime is invalid, so both dates must really be given; an event with an
    // open end cannot be made here.
    if (!master || !startDate.isValid() || !endDate.isValid())
        return kCatalogFailure;
    const CorvexObjectPtr made = createEventObject(updates);
    const auto event = as<CorvexEventObject>(made);
    EventExt::setStartDateEx(*event, startDate, updates);
    EventExt::setEndDateEx(*event, endDate, updates);
    const facade::ChangeSet set(updates);
    // The event is stored first, then linked, and the master is written last. Each step needs the
    // one before it, so the master is never linked to an event that failed to be stored.
    quint32 result = CorvexUtilWrapper::addObjects({made}, kCorvexEventObjectType, set.get());
    if (result == kCatalogSuccess)
        result = MasterExt::registerEventObjectsEx(*master, {made}, nullptr, set.get());
    if (result == kCatalogSuccess)
        result = CorvexUtilWrapper::updateObjects({object}, kCorvexEventMasterObjectType, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateMasterObjects, set.own());
    return result;
}

quint32 EventService::registerEventObjectWithDate(const CorvexObjectPtr& master, const QDateTime& startDate,
                                                  const QDateTime& endDate)
{
    if (!as<CorvexEventMasterObject>(master) || !startDate.isValid() || !endDate.isValid())
        return kCatalogFailure;
    // The long form does not pause registration itself, so the pause is taken here and spans the
    // whole operation, including the announcement.
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const quint32 result = withOwnChangeSet(UpdateCorvexObjects::kUpdateMasterObjects, [&](UpdateCorvexObjects* updates) {
        return registerEventObjectWithDate(master, startDate, endDate, updates);
    });
    startRegistering();
    return result;
}

quint32 EventService::setEventProperties(const CorvexObjectPtr& object, const QDateTime& startDate,
                                         const QDateTime& endDate)
{
    const auto event = as<CorvexEventObject>(object);
    if (!event || !startDate.isValid() || !endDate.isValid())
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    quint32 result = kCatalogSuccess;
    // A range whose start equals its end passes. With a start after the end nothing is written or
    // announced, and the result stays kCatalogSuccess.
    if (startDate <= endDate) {
        auto updates = std::make_shared<UpdateCorvexObjects>();
        EventExt::setStartDateEx(*event, startDate, updates.get());
        EventExt::setEndDateEx(*event, endDate, updates.get());
        result = CorvexUtilWrapper::updateObjects({object}, kCorvexEventObjectType, updates.get());
        // Announced as a change of events, not of masters, since the master's relation is
        // untouched by new dates.
        announce(UpdateCorvexObjects::kUpdateEventObjects, updates);
    }
    startRegistering();
    return result;
}

// Reads the member files and checks each for read access before handing them out. Unreadable ones
// stay in the list with their state changed, so callers look at the state, not at the length.
quint32 EventService::getEventFileObjects(const CorvexObjectPtr& object, OptionalCorvexObjectList* files)
{
    const auto master = as<CorvexEventMasterObject>(object);
    if (!master || !files)
        return kCatalogFailure;
    files->reset();
    OptionalCorvexObjectList own;
    const quint32 result = MasterExt::getFileObjectsEx(*master, &own);
    if (result != kCatalogSuccess)
        return result;
    if (!own || own->empty())
        return kCatalogSuccess;
    markUnreadableFiles(*own);
    *files = std::move(own);
    return kCatalogSuccess;
}

// A master without a cover gives success and a null file. A cover the user may not read is still
// handed out, marked like a member file.
quint32 EventService::getPrimaryFileObject(const CorvexObjectPtr& object, CorvexObjectPtr* file)
{
    const auto master = as<CorvexEventMasterObject>(object);
    if (!master || !file)
        return kCatalogFailure;
    file->reset();
    CorvexObjectPtr primary;
    const quint32 result = MasterExt::getPrimaryFileObjectEx(*master, &primary);
    if (result == kCatalogSuccess && primary) {
        *file = primary;
        // `file` and this list share one object, so a mark set here shows in what the caller
        // already holds.
        markUnreadableFiles({primary});
    }
    return result;
}

// Replaces the cover: the present one, if any, is unlinked before the new one is linked, and the
// master is written last. A failure at any step skips the ones after it.
quint32 EventService::registerPrimaryFileObject(const CorvexObjectPtr& object, const CorvexObjectPtr& file,
                                                UpdateCorvexObjects* updates)
{
    const auto master = as<CorvexEventMasterObject>(object);
    if (!master || !as<CorvexFileObject>(file))
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    quint32 result = kCatalogSuccess;
    CorvexObjectPtr current;
    MasterExt::getPrimaryFileObjectEx(*master, &current);
    if (current)
        result = MasterExt::unregisterPrimaryFileObjectEx(*master, set.get());
    if (result == kCatalogSuccess)
        result = MasterExt::registerPrimaryFileObjectEx(*master, file, set.get());
    if (result == kCatalogSuccess)
        result = CorvexUtilWrapper::updateObjects({object}, kCorvexEventMasterObjectType, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateMasterObjects, set.own());
    startRegistering();
    return result;
}

quint32 EventService::registerPrimaryFileObject(const CorvexObjectPtr& master, const CorvexObjectPtr& file)
{
    if (!as<CorvexEventMasterObject>(master) || !as<CorvexFileObject>(file))
        return kCatalogFailure;
    // The set given to the long form is not null, so that call treats it as its caller's and does
    // not announce it; the change is announced once.
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateMasterObjects, [&](UpdateCorvexObjects* updates) {
        return registerPrimaryFileObject(master, file, updates);
    });
}

// Unlinks the cover without looking at the member files, so the picture remains a member if it was
// one.
quint32 EventService::unregisterPrimaryFileObject(const CorvexObjectPtr& object, UpdateCorvexObjects* updates)
{
    const auto master = as<CorvexEventMasterObject>(object);
    if (!master)
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    quint32 result = MasterExt::unregisterPrimaryFileObjectEx(*master, set.get());
    if (result == kCatalogSuccess)
        result = CorvexUtilWrapper::updateObjects({object}, kCorvexEventMasterObjectType, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateMasterObjects, set.own());
    startRegistering();
    return result;
}

quint32 EventService::unregisterPrimaryFileObject(const CorvexObjectPtr& master)
{
    if (!as<CorvexEventMasterObject>(master))
        return kCatalogFailure;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateMasterObjects, [&](UpdateCorvexObjects* updates) {
        return unregisterPrimaryFileObject(master, updates);
    });
}

// Entry point of three overloads that each add what the next needs: this one finds the path, the
// second computes the hash string and reads the file's status, the third decides.
bool EventService::excludesAccessAuthorityNoneFile(const CorvexObjectPtr& object, CorvexObjectList* removeFiles)
{
    const auto file = as<CorvexFileObject>(object);
    if (!file)
        return false;
    return excludesAccessAuthorityNoneFile(object, *file, getFilePathWithObject(file.get()), removeFiles);
}

bool EventService::excludesAccessAuthorityNoneFile(const CorvexObjectPtr& object, CorvexFileObject& file,
                                                   const QString& path, CorvexObjectList* removeFiles)
{
    // With no path there is no file to test, so the record is passed over unmarked.
    if (path.isEmpty())
        return true;
    return excludesAccessAuthorityNoneFile(
        object, file, path, DBHelperUtility::createFileHashString(path, file.updateDateTime(), file.fileSize()),
        DBHelperUtility::getFileStat(path), removeFiles);
}

// Takes the hash and status from outside so that a caller that has already read them need not
// touch the disk again.
bool EventService::excludesAccessAuthorityNoneFile(const CorvexObjectPtr& object, CorvexFileObject& file,
                                                   const QString& path, const QString& hash,
                                                   const std::optional<FileStat>& stat, CorvexObjectList* removeFiles)
{
    // A missing file is not an unreadable one: it keeps its state and is not collected.
    if (!stat)
        return true;
    const AttributeEntry entry{path, stat};
    // Noted before the access check, so the context learns the status of readable and unreadable
    // files alike.
    m_context.noteFileAttributes(hash, entry);
    if (DBHelperUtility::checkFileAccessAuthority(&entry, DBHelperUtility::kAccessRead))
        return true;
    // Only the record is marked here. Writing it is left to the caller, who finds it in
    // removeFiles; with a null removeFiles the file is marked but not collected.
    CorvexFileObjectExtension::setFileStateEx(file, QVariant::fromValue(qint64(-10)), nullptr);
    if (removeFiles)
        removeFiles->push_back(object);
    return false;
}

// The result of each check is ignored because the collected list already says which files were
// marked. Of five files with two unreadable, those two go into a single write; with none
// unreadable, nothing is written.
void EventService::markUnreadableFiles(const CorvexObjectList& files)
{
    CorvexObjectList unreadable;
    for (const CorvexObjectPtr& f : files)
        excludesAccessAuthorityNoneFile(f, &unreadable);
    if (!unreadable.empty())
        CorvexUtilWrapper::updateObjects(unreadable, kCorvexFileObjectType, nullptr);
}

/*
 * Decides whether a navigation-tree node takes dragged persons or faces, and carries out the drop
 * in the catalog. canExecuteDrop() runs decide() and writes the accepted entry into the drag data;
 * executeDrop() wants such an entry present, decides again and passes the result to a modal
 * window. The window calls messageWindowDoWork(), which runs perform() and reports a refusal
 * through m_refused. That flag is cleared before each run and read once the window has returned.
 */
#include "addons/person/dragdrop/PersonViewDragAndDropController.h"

#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonViewAlert.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/ui/MessageWindowController.h"

#include "platform/core/ClassRegistry.h"

#include <QMimeData>
#include <QWidget>

LUMENO_REGISTER_CLASS(PersonViewDragAndDropController, platform::Object)

namespace {

constexpr StatusCode kBadArgument = 0x80000001;
constexpr StatusCode kRefused = 0x8000ffff;

const char* const kRegistered = "RegisteredPersonGroup";
const char* const kUnregistered = "UnregisteredPersonGroup";
const char* const kIgnored = "IgnoredPersonGroup";

// A missing value and one that is not a string both read as empty text.
QString text(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString lastComponent(const QString& path)
{
    // "RegisteredPersonGroup/17" gives "17"; a path without a slash comes back whole.
    return path.section(QLatin1Char('/'), -1);
}

QString parentPath(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// A whole decimal number, or none.
std::optional<qint64> idOfText(const QString& value)
{
    // Empty text, trailing letters and numbers beyond 64 bits all leave ok false.
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// The registered person a full path names ("RegisteredPersonGroup/<id>"), or none.
std::optional<qint64> registeredTarget(const QVariantMap& nodeInfo)
{
    // The path only shows that the parent is the registered group; the id itself comes from
    // NodeId. "RegisteredPersonGroup/17" with NodeId "17" gives 17, while the group node alone has
    // an empty parent path and gives none.
    const QString path = text(nodeInfo, "FullPath");
    if (lastComponent(parentPath(path)) != QLatin1String(kRegistered) && parentPath(path) != QLatin1String(kRegistered))
        return std::nullopt;
    return idOfText(text(nodeInfo, "NodeId"));
}

} // namespace

std::optional<PersonDragPayload::Entry> PersonViewDragAndDropController::decide(const QVariantMap& payload,
                                                                                const QVariantMap& nodeInfo, bool* quiet)
{
    // Every refusal is quiet except the one for a wrong operation at the end, which sets this to
    // false.
    if (quiet)
        *quiet = true;
    const std::optional<PersonDragPayload::Entry> entry = PersonDragPayload::firstIdEntry(payload);
    if (!entry)
        return std::nullopt;
    const QString source = PersonDragPayload::sourceOf(payload);
    const QString nodeId = text(nodeInfo, "NodeId");
    const QString fullPath = text(nodeInfo, "FullPath");
    // The group itself stands for no single person, so there is nothing to merge into or add to.
    if (nodeId == QLatin1String(kRegistered))
        return std::nullopt;
    // Unregistered persons or faces dropped on their own group would change nothing.
    if (nodeId == QLatin1String(kUnregistered) && source == QLatin1String(PersonDragPayload::kSourceUnregisteredPerson))
        return std::nullopt;
    // Only nodes below the groups, and the ignored node, can be the very person being dragged, so
    // the two group paths skip this test.
    if (fullPath != QLatin1String(kRegistered) && fullPath != QLatin1String(kUnregistered)) {
        const QString last = lastComponent(fullPath);
        // The ignored node is compared as person id 0, and so is a last component that is not a
        // number.
        const qint64 target = last == QLatin1String(kIgnored) ? 0 : idOfText(last).value_or(0);
        QList<qint64> dragged;
        if (entry->type == QLatin1String(PersonDragPayload::kTypePersonIds)) {
            dragged = entry->ids;
        } else if (!entry->ids.isEmpty()) {
            // The first face decides for all.
            CorvexObjectList faces;
            // When the face or its person is not found, dragged stays empty and the drop does not
            // count as onto itself.
            PersonViewDataManager::getFaceObjectsFromIds({entry->ids.first()}, &faces);
            CorvexObjectPtr person;
            if (!faces.empty() && PersonViewDataManager::getPersonObject(faces.front(), &person) == 0 && person)
                dragged.append(PersonRecords::personIdOf(person));
        }
        // One match refuses the whole entry: persons 17 and 20 dropped on node 17 are both turned
        // away, so that a person is never merged into itself.
        if (dragged.contains(target))
            return std::nullopt;
    }
    // Tested last, so that a drop onto itself stays quiet whatever its operation says.
    if (entry->operation != QLatin1String(PersonDragPayload::kOperationMove)) {
        if (quiet)
            *quiet = false;
        return std::nullopt;
    }
    return entry;
}

StatusCode PersonViewDragAndDropController::canExecuteDrop(const QMimeData* pasteboard, quint32 modifierFlags,
                                                           const QVariantMap& nodeInfo, quint32* dragOperation)
{
    (void)modifierFlags;
    if (!pasteboard || !dragOperation)
        return kBadArgument;
    *dragOperation = kDragOperationNone;
    std::optional<QVariantMap> payload = PersonDragPayload::read(pasteboard);
    // Data without a readable payload answer success with the operation still None, which tells
    // the host that nothing is taken here.
    if (!payload)
        return 0;
    bool quiet = true;
    const std::optional<PersonDragPayload::Entry> entry = decide(*payload, nodeInfo, &quiet);
    if (!entry)
        return quiet ? 0 : kRefused;
    // The drag may have passed over another node that left its entry; this node's entry takes its
    // place.
    payload->remove(QString::fromLatin1(PersonDragPayload::kAcceptTypeInfo));
    payload->insert(QString::fromLatin1(PersonDragPayload::kAcceptTypeInfo), entry->toMap());
    // The drag's own data, written back so that the drop finds what this node took.
    PersonDragPayload::write(const_cast<QMimeData*>(pasteboard), *payload);
    *dragOperation = kDragOperationMove;
    return 0;
}

StatusCode PersonViewDragAndDropController::executeDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo,
                                                        QWidget* ownerWindow)
{
    if (!pasteboard)
        return kBadArgument;
    const std::optional<QVariantMap> payload = PersonDragPayload::read(pasteboard);
    if (!payload || !PersonDragPayload::acceptedEntry(*payload))
        return kRefused;
    // A node that refuses leaves the entry of an earlier node in the data, so its presence says
    // nothing about this node. The fresh decision is the one that is carried out.
    const std::optional<PersonDragPayload::Entry> entry = decide(*payload, nodeInfo);
    if (!entry)
        return kRefused;
    MessageWindowController window;
    window.setParentWindow(ownerWindow);
    window.setTitle(QString(), PersonBundle::localizedString("Person_00097"), QString());
    window.showCancelButton(false);
    window.showIndicator(false);
    // Cleared before the window runs, since the controller may serve several drops and an old
    // refusal would fail this one.
    m_refused = false;
    // The any holds exactly a pair of Entry and QVariantMap; messageWindowDoWork() must ask for
    // that same type, so change both together.
    window.runModalWithDelegate(this, std::any(std::make_pair(*entry, nodeInfo)));
    if (m_refused) {
        // The catalog did not take it (a read-only catalog, say): said, and not a success.
        PersonViewAlert::showAlertDialog(6, ownerWindow);
        return kRefused;
    }
    return 0;
}

void PersonViewDragAndDropController::messageWindowDoWork(MessageWindowController* controller,
                                                         MessageWindowWorkerArgument* args)
{
    (void)controller;
    using Work = std::pair<PersonDragPayload::Entry, QVariantMap>;
    // The pointer form of any_cast gives null on another type instead of throwing.
    const Work* work = std::any_cast<Work>(&args->argument());
    if (work && !perform(work->first, work->second))
        m_refused = true;
}

bool PersonViewDragAndDropController::perform(const PersonDragPayload::Entry& entry, const QVariantMap& nodeInfo)
{
    const bool persons = entry.type == QLatin1String(PersonDragPayload::kTypePersonIds);
    const QString fullPath = text(nodeInfo, "FullPath");
    // A person node comes first: persons 20 and 21 dropped on node 17 are merged into 17, while
    // faces are added to it.
    if (const std::optional<qint64> target = registeredTarget(nodeInfo)) {
        if (persons)
            return PersonViewDataManager::integratePersonsByIdFromArray(entry.ids, *target) == 0;
        PersonViewDataManager manager;
        // addFaceById() keeps the manager's model in step, so the model is built before the call.
        manager.personObjects();
        return manager.addFaceById(entry.ids, *target);
    }
    if (fullPath == QLatin1String(kUnregistered)) {
        // The two calls answer differently: the one for persons a bool, the one for faces a code
        // where 0 is success.
        if (persons)
            return PersonViewDataManager::deleteRegisteredPersonGroup(entry.ids);
        return PersonViewDataManager::deleteRegisteredFace(entry.ids) == 0;
    }
    // The ignored node is known by its last component and may sit under any parent, whereas the
    // unregistered group must be the whole path.
    if (lastComponent(fullPath) == QLatin1String(kIgnored)) {
        CORVEXHelper* helper = CORVEXHelper::instance();
        if (persons) {
            CorvexObjectList found;
            PersonViewDataManager::getPersonObjectsFromIds(entry.ids, &found);
            // When none of the ids is found there is nothing to register, which counts as success.
            return found.empty() || helper->registerIgnorePersons(found) == 0;
        }
        CorvexObjectList faces;
        PersonViewDataManager::getFaceObjectsFromIds(entry.ids, &faces);
        OptionalIdList removed;
        return faces.empty() || helper->registerIgnoreFaces(faces, &removed) == 0;
    }
    return true;
}

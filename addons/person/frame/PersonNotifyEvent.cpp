/*
 * Turns catalog change notifications into timer, navigation-tree and view updates.
 * notifyDataBaseEvent() deals with the state first, then with added, updated and removed persons,
 * and last passes the event to the add-on's views. Timer and tree work goes through
 * mainthreadhop::call, while the views are called directly on the notifying thread. The tree is
 * looked up anew for each update, and without a host or tree the update is dropped.
 */
#include "addons/person/frame/PersonNotifyEvent.h"

#include "addons/person/data/PersonRecords.h"
#include "addons/person/frame/PersonTimer.h"
#include "addons/person/frame/PersonView.h"
#include "addons/person/support/PersonBundle.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/ui/MainThreadHop.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PersonNotifyEvent, platform::Object)

namespace {

IDiraVudeGlobalMenu* treeOf(IDiraVudeInterface* host)
{
    return host ? host->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu")) : nullptr;
}

// The member pointer lets one helper serve deleteNode, updateNode and updateGroupNode. The node is
// a local, so it lives only as long as the call, and the tree's answer is not passed on.
void sendNode(IDiraVudeGlobalMenu* tree, const QVariantMap& attributes, StatusCode (IDiraVudeGlobalMenu::*call)(
                                                                             const IDiraVudeGlobalMenuNodeInfo*))
{
    DiraVudeGlobalMenuNodeInfo node;
    node.setAttribute(&attributes);
    (tree->*call)(&node);
}

} // namespace

StatusCode PersonNotifyEvent::notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates,
                                                  const QList<platform::Object*>& addOnViews)
{
    if (state == QLatin1String(UpdateCorvexObjects::kDetailInfoUpdateStart) && m_timer)
        mainthreadhop::call([this] { m_timer->startTimer(); });
    if (state == QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateComplete)) {
        // Stopped before the node is updated, so that the animation does not go on over the plain
        // icon set next.
        if (m_timer)
            mainthreadhop::call([this] { m_timer->stopTimer(); });
        const QString name = PersonBundle::localizedString("Person_00037");
        mainthreadhop::call([this, name] { updateUnregisteredPersonNode(name); });
    }
    // Added and updated persons share one refresh of the whole group, however many there are.
    if (updates && (!updates->addPersons().empty() || !updates->updatePersons().empty()))
        mainthreadhop::call([this] { updatePersonGroupNode(); });
    if (updates && !updates->removePersons().empty()) {
        // The ids are gathered here and captured by value, so the main-thread work does not need
        // the update records.
        QList<qint64> ids;
        for (const CorvexObjectPtr& person : updates->removePersons())
            ids.append(PersonRecords::personIdOf(person));
        mainthreadhop::call([this, ids] { removePersonNode(ids); });
    }
    for (platform::Object* object : addOnViews) {
        auto* view = dynamic_cast<PersonView*>(object);
        // Objects that are not person views, and views that are not initialised, are passed over.
        if (!view || view->initializeCounter() <= 0)
            continue;
        const StatusCode result = view->notifyDataBaseEvent(state, updates, view);
        // The first view that fails ends the loop: later views are not told, but the tree work
        // above has already been handed over.
        if (result != kStatusOK)
            return result;
    }
    return kStatusOK;
}

void PersonNotifyEvent::removePersonNode(const QList<qint64>& personIds)
{
    IDiraVudeGlobalMenu* tree = treeOf(m_host);
    if (!tree)
        return;
    for (qint64 id : personIds) {
        // The unique key must be spelled as idString() spells it, or the tree cannot match the
        // person's node.
        sendNode(tree, {{QStringLiteral("AddOnId"), QStringLiteral("Person")},
                        {QStringLiteral("Uniquekey"), PersonRecords::idString(id)}},
                 &IDiraVudeGlobalMenu::deleteNode);
    }
}

void PersonNotifyEvent::updateUnregisteredPersonNode(const QString& name)
{
    IDiraVudeGlobalMenu* tree = treeOf(m_host);
    if (!tree)
        return;
    // Name and thumbnail are both sent, putting the node back to its resting look after sensing.
    sendNode(tree, {{QStringLiteral("AddOnId"), QStringLiteral("Person")},
                    {QStringLiteral("Uniquekey"), QStringLiteral("UnregisteredPersonGroup")},
                    {QStringLiteral("Name"), name},
                    {QStringLiteral("Thumbnail"), PersonBundle::image(QStringLiteral("GlobalMenu_Icon_NoRegistPerson_N.png"))}},
             &IDiraVudeGlobalMenu::updateNode);
}

void PersonNotifyEvent::updatePersonGroupNode()
{
    IDiraVudeGlobalMenu* tree = treeOf(m_host);
    if (!tree)
        return;
    // Only the keys are sent; the group node is named, not the persons that changed.
    sendNode(tree, {{QStringLiteral("AddOnId"), QStringLiteral("Person")},
                    {QStringLiteral("Uniquekey"), QStringLiteral("RegisteredPersonGroup")}},
             &IDiraVudeGlobalMenu::updateGroupNode);
}

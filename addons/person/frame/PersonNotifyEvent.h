// The person add-on's side of a catalog change, created fresh by the host for each change and
// called on the thread that made it. It keeps the navigation tree in step (the animation of
// the unregistered node, the registered persons' nodes) on the main thread, waiting, and
// passes the change to each live person view on the calling thread.
#pragma once

#include "common/contract/INotifyEvent.h"

#include "platform/core/Object.h"

#include <QList>
#include <QString>

class IDiraVudeInterface;
class PersonTimer;

class PersonNotifyEvent : public platform::Object, public INotifyEvent {
public:
    PersonNotifyEvent() = default;

    StatusCode notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updateObjects,
                                   const QList<platform::Object*>& addOnViews) override;

    // Main thread: the tree's nodes.
    void removePersonNode(const QList<qint64>& personIds);
    void updateUnregisteredPersonNode(const QString& name);
    void updatePersonGroupNode();

    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    void setPersonTimer(PersonTimer* timer) { m_timer = timer; }
    PersonTimer* personTimer() const { return m_timer; }

private:
    IDiraVudeInterface* m_host = nullptr;
    PersonTimer* m_timer = nullptr;
};

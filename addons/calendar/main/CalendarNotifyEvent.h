// The calendar's catalog-change object: the host makes one per change and calls it on the
// thread that changed the catalog. It keeps the event nodes of the navigation tree in step with
// the catalog's event masters (on the main thread, the caller waiting) and passes the change on
// to every live calendar view.
#pragma once

#include "common/contract/INotifyEvent.h"

#include "catalog/db/UpdateCorvexObjects.h"

#include "platform/core/Object.h"

class IDiraVudeInterface;

class CalendarNotifyEvent : public platform::Object, public INotifyEvent {
public:
    StatusCode notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updateObjects,
                                   const QList<platform::Object*>& addOnViews) override;

    // Main thread.
    void updateNode(const UpdateCorvexObjectsPtr& updates);
    void updateEventNode(const QString& uniqueKey, const QString& name, const QString& iconPath);
    void updateEventGroupNode();

    IDiraVudeInterface* diraVudeIF() const { return m_diraVudeIF; }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_diraVudeIF = host; }

private:
    IDiraVudeInterface* m_diraVudeIF = nullptr;
};

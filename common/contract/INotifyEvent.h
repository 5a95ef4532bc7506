// Catalog changes as an add-on hears of them: one fresh object per change, called on the
// thread that changed the catalog, with the live view objects of every add-on on screen.
#pragma once

#include "common/contract/StatusCode.h"

#include <QList>
#include <QString>

#include <memory>

class UpdateCorvexObjects;

namespace platform {
class Object;
}

class INotifyEvent {
public:
    virtual ~INotifyEvent() = default;
    virtual StatusCode notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updateObjects,
                                           const QList<platform::Object*>& addOnViews) = 0;
};

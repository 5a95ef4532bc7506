#include "catalog/db/CorvexEventMasterObjectExtension.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/ExtensionRecording.h"
#include "catalog/db/ExtensionRelations.h"

using Fields = UpdateCorvexObjects::Fields;

#define MASTER_SETTER(Setter, Getter, RawSetter, Name)                                                            \
    void CorvexEventMasterObjectExtension::Setter(CorvexEventMasterObject& m, const QVariant& value,             \
                                                  UpdateCorvexObjects* updates)                                  \
    {                                                                                                            \
        extrecord::setCompared(m, &CorvexEventMasterObject::Getter, &CorvexEventMasterObject::RawSetter, value,  \
                               updates, &m, Name, &Fields::updateMasterProperties);                              \
    }
MASTER_SETTER(setEventTypeEx, eventType, setEventType, "eventType")
MASTER_SETTER(setEventSubTypeEx, eventSubType, setEventSubType, "eventSubType")
MASTER_SETTER(setEventNameEx, eventName, setEventName, "eventName")
#undef MASTER_SETTER

void CorvexEventMasterObjectExtension::setCustomDataEx(CorvexEventMasterObject& m, const QVariant& value,
                                                       UpdateCorvexObjects* updates)
{
    extrecord::setAlways(m, &CorvexEventMasterObject::setCustomData, value, updates, &m, "customData",
                         &Fields::updateMasterProperties);
}

quint32 CorvexEventMasterObjectExtension::getEventObjectsEx(const CorvexEventMasterObject& m,
                                                            OptionalCorvexObjectList* events)
{
    return extrelation::readKept(m, &CorvexEventMasterObject::getEventObjects, events, [](const CorvexObjectPtr& e) {
        return !CorvexUtilWrapper::isRemovedObject(e.get(), kCorvexEventObjectType);
    });
}

quint32 CorvexEventMasterObjectExtension::registerEventObjectsEx(CorvexEventMasterObject& m,
                                                                 const CorvexObjectList& events,
                                                                 const ICorvexCancel* cancel,
                                                                 UpdateCorvexObjects* updates)
{
    return extrelation::changeRelation(m, &CorvexEventMasterObject::registerEventObjects, events, cancel, updates,
                                       &UpdateCorvexObjects::setRegisteredMasterEvents);
}

quint32 CorvexEventMasterObjectExtension::unregisterEventObjectsEx(CorvexEventMasterObject& m,
                                                                   const CorvexObjectList& events,
                                                                   const ICorvexCancel* cancel,
                                                                   UpdateCorvexObjects* updates)
{
    return extrelation::changeRelation(m, &CorvexEventMasterObject::unregisterEventObjects, events, cancel, updates,
                                       &UpdateCorvexObjects::setUnregisteredMasterEvents);
}

quint32 CorvexEventMasterObjectExtension::getPrimaryFileObjectEx(const CorvexEventMasterObject& m,
                                                                 CorvexObjectPtr* file)
{
    std::lock_guard guard(m.objectMonitor());
    CorvexObjectPtr primary;
    const quint32 result = CorvexUtilWrapper::convertCorvexError(m.getPrimaryFileObject(&primary));
    if (result == kCatalogSuccess && primary && file)
        *file = primary;
    return result;
}

quint32 CorvexEventMasterObjectExtension::registerPrimaryFileObjectEx(CorvexEventMasterObject& m,
                                                                      const CorvexObjectPtr& file,
                                                                      UpdateCorvexObjects* updates)
{
    std::lock_guard guard(m.objectMonitor());
    const quint32 result = CorvexUtilWrapper::convertCorvexError(m.registerPrimaryFileObject(file));
    if (updates)
        updates->setRegisteredMasterPrimFile(&m, file);
    return result;
}

quint32 CorvexEventMasterObjectExtension::unregisterPrimaryFileObjectEx(CorvexEventMasterObject& m,
                                                                        UpdateCorvexObjects* updates)
{
    std::lock_guard guard(m.objectMonitor());
    CorvexObjectPtr former;
    m.getPrimaryFileObject(&former);
    const quint32 result = CorvexUtilWrapper::convertCorvexError(m.unregisterPrimaryFileObject());
    if (updates && former)
        updates->setUnregisteredMasterPrimFile(&m, former);
    return result;
}

quint32 CorvexEventMasterObjectExtension::getFileObjectsEx(const CorvexEventMasterObject& m,
                                                           OptionalCorvexObjectList* files)
{
    std::lock_guard guard(m.objectMonitor());
    OptionalCorvexObjectList all;
    const quint32 result = CorvexUtilWrapper::convertCorvexError(m.getFileObjects(&all));
    if (result == kCatalogSuccess && all && !all->empty() && files)
        *files = std::move(all);
    return result;
}

quint32 CorvexEventMasterObjectExtension::registerFileObjectsEx(CorvexEventMasterObject& m,
                                                                const CorvexObjectList& files,
                                                                const ICorvexCancel* cancel,
                                                                UpdateCorvexObjects* updates)
{
    return extrelation::changeRelation(m, &CorvexEventMasterObject::registerFileObjects, files, cancel, updates,
                                       &UpdateCorvexObjects::setRegisteredMasterFiles);
}

quint32 CorvexEventMasterObjectExtension::unregisterFileObjectsEx(CorvexEventMasterObject& m,
                                                                  const CorvexObjectList& files,
                                                                  const ICorvexCancel* cancel,
                                                                  UpdateCorvexObjects* updates)
{
    return extrelation::changeRelation(m, &CorvexEventMasterObject::unregisterFileObjects, files, cancel, updates,
                                       &UpdateCorvexObjects::setUnregisteredMasterFiles);
}

int CorvexEventMasterObjectExtension::compareEventMasterId(const CorvexEventMasterObject& a,
                                                           const CorvexEventMasterObject& b)
{
    return extvalues::compare(a.eventMasterId(), b.eventMasterId());
}

// The catalog database's operations on an event master: recording setters, and the
// master's relations (its events, member files and primary file) run under the master's
// own lock with the engine's code turned into a catalog code. A relation change is
// recorded in the change set whatever the object layer answered.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexEventMasterObject.h"

class ICorvexCancel;

class CorvexEventMasterObjectExtension {
public:
    CorvexEventMasterObjectExtension() = delete;

    static QVariant eventMasterIdEx(const CorvexEventMasterObject& m) { return m.eventMasterId(); }
    static QVariant eventTypeEx(const CorvexEventMasterObject& m) { return m.eventType(); }
    static QVariant eventSubTypeEx(const CorvexEventMasterObject& m) { return m.eventSubType(); }
    static QVariant eventNameEx(const CorvexEventMasterObject& m) { return m.eventName(); }
    static QVariant customDataEx(const CorvexEventMasterObject& m) { return m.customData(); }

    static void setEventTypeEx(CorvexEventMasterObject& m, const QVariant& value, UpdateCorvexObjects* updates);
    static void setEventSubTypeEx(CorvexEventMasterObject& m, const QVariant& value, UpdateCorvexObjects* updates);
    static void setEventNameEx(CorvexEventMasterObject& m, const QVariant& value, UpdateCorvexObjects* updates);
    // Always written (none included) and recorded.
    static void setCustomDataEx(CorvexEventMasterObject& m, const QVariant& value, UpdateCorvexObjects* updates);

    // The master's events without removed ones; written on success only.
    static quint32 getEventObjectsEx(const CorvexEventMasterObject& m, OptionalCorvexObjectList* events);
    static quint32 registerEventObjectsEx(CorvexEventMasterObject& m, const CorvexObjectList& events,
                                          const ICorvexCancel* cancel, UpdateCorvexObjects* updates);
    static quint32 unregisterEventObjectsEx(CorvexEventMasterObject& m, const CorvexObjectList& events,
                                            const ICorvexCancel* cancel, UpdateCorvexObjects* updates);
    // Written on success, and only when a primary file exists.
    static quint32 getPrimaryFileObjectEx(const CorvexEventMasterObject& m, CorvexObjectPtr* file);
    static quint32 registerPrimaryFileObjectEx(CorvexEventMasterObject& m, const CorvexObjectPtr& file,
                                               UpdateCorvexObjects* updates);
    // Records the former primary file, when there was one.
    static quint32 unregisterPrimaryFileObjectEx(CorvexEventMasterObject& m, UpdateCorvexObjects* updates);
    // Written on success, and only when not empty.
    static quint32 getFileObjectsEx(const CorvexEventMasterObject& m, OptionalCorvexObjectList* files);
    static quint32 registerFileObjectsEx(CorvexEventMasterObject& m, const CorvexObjectList& files,
                                         const ICorvexCancel* cancel, UpdateCorvexObjects* updates);
    static quint32 unregisterFileObjectsEx(CorvexEventMasterObject& m, const CorvexObjectList& files,
                                           const ICorvexCancel* cancel, UpdateCorvexObjects* updates);

    static int compareEventMasterId(const CorvexEventMasterObject& a, const CorvexEventMasterObject& b);
};

// The catalog database's operations on an event (one period of an event master): its dates
// cross in local time while the row keeps them in the catalog's GMT form, and each change is
// recorded in the change set.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexEventObject.h"

#include <QDateTime>

class CorvexEventObjectExtension {
public:
    CorvexEventObjectExtension() = delete;

    static QVariant eventIdEx(const CorvexEventObject& e) { return e.eventId(); }
    static QDateTime startDateEx(const CorvexEventObject& e);
    static QDateTime endDateEx(const CorvexEventObject& e);
    // Local dates; an invalid date counts as none and never clears a stored date.
    static void setStartDateEx(CorvexEventObject& e, const QDateTime& date, UpdateCorvexObjects* updates);
    static void setEndDateEx(CorvexEventObject& e, const QDateTime& date, UpdateCorvexObjects* updates);
    // The event's master, handed out whenever the object layer gives one.
    static quint32 getEventMasterObjectEx(const CorvexEventObject& e, CorvexObjectPtr* master);
    static int compareEventId(const CorvexEventObject& a, const CorvexEventObject& b);
};

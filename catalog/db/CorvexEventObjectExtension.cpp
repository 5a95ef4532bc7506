#include "catalog/db/CorvexEventObjectExtension.h"

#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/ExtensionRecording.h"

using Fields = UpdateCorvexObjects::Fields;

namespace {

QVariant gmtValue(const QDateTime& local)
{
    const QDateTime gmt = CorvexObjectExtensionUtil::gmtDateFromLocalDate(local);
    return gmt.isValid() ? QVariant(gmt) : QVariant();
}

} // namespace

QDateTime CorvexEventObjectExtension::startDateEx(const CorvexEventObject& e)
{
    return CorvexObjectExtensionUtil::localDateFromGmtDate(e.startDate().toDateTime());
}

QDateTime CorvexEventObjectExtension::endDateEx(const CorvexEventObject& e)
{
    return CorvexObjectExtensionUtil::localDateFromGmtDate(e.endDate().toDateTime());
}

void CorvexEventObjectExtension::setStartDateEx(CorvexEventObject& e, const QDateTime& date,
                                                UpdateCorvexObjects* updates)
{
    extrecord::setCompared(e, &CorvexEventObject::startDate, &CorvexEventObject::setStartDate, gmtValue(date), updates,
                           &e, "startDate", &Fields::updateEventProperties);
}

void CorvexEventObjectExtension::setEndDateEx(CorvexEventObject& e, const QDateTime& date,
                                              UpdateCorvexObjects* updates)
{
    extrecord::setCompared(e, &CorvexEventObject::endDate, &CorvexEventObject::setEndDate, gmtValue(date), updates,
                           &e, "endDate", &Fields::updateEventProperties);
}

quint32 CorvexEventObjectExtension::getEventMasterObjectEx(const CorvexEventObject& e, CorvexObjectPtr* master)
{
    std::lock_guard guard(e.objectMonitor());
    CorvexObjectPtr found;
    const quint32 result = CorvexUtilWrapper::convertCorvexError(e.getEventMasterObject(&found));
    if (found && master)
        *master = found;
    return result;
}

int CorvexEventObjectExtension::compareEventId(const CorvexEventObject& a, const CorvexEventObject& b)
{
    return extvalues::compare(a.eventId(), b.eventId());
}

#include "addons/calendarprint/main/CalendarPrintMain.h"

#include "addons/calendarprint/main/CalendarProposalData.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CalendarPrintMain, PrintMainBase)

StatusCode CalendarPrintMain::releaseInterface(platform::Object* object)
{
    if (!isContainsInstance(object))
        return kStatusInvalidArgument;
    if (auto* proposal = dynamic_cast<CalendarProposalData*>(object))
        proposal->cancelAndWait();
    return PrintMainBase::releaseInterface(object);
}

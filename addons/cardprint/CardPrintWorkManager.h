// The card's work manager: the time scales of every design page.
#pragma once

#include "workdocs/manager/TimeSliceWorkManager.h"

class CardPrintWorkManager : public TimeSliceWorkManager {
public:
    CardPrintWorkManager() : TimeSliceWorkManager(Designs::All) {}
};

// The collage's work manager: the time scales of the first design page only.
#pragma once

#include "workdocs/manager/TimeSliceWorkManager.h"

class CollagePrintWorkManager : public TimeSliceWorkManager {
public:
    CollagePrintWorkManager() : TimeSliceWorkManager(Designs::FirstOnly) {}
};

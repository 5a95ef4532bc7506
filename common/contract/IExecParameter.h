// Takes the launch-option string that started a job.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>

class IExecParameter {
public:
    virtual ~IExecParameter() = default;
    virtual StatusCode setExecParameters(const QString& launchOptions) = 0;
};

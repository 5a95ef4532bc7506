// The requester of an asynchronous job: the host tells it the job's end with the notification
// "execAddOnResultNotification" only when it answers this interface.
#pragma once

#include "common/contract/StatusCode.h"

#include <QVariant>

class IExecAddOnSrc {
public:
    virtual ~IExecAddOnSrc() = default;
    virtual StatusCode requestExecAddOnResult(const QVariant& result) = 0;
};

// The requester of a liaison: its result comes back here or as a notification.
#pragma once

#include "common/contract/StatusCode.h"

#include <QVariant>

class IAddOnLiaisonSrc {
public:
    virtual ~IAddOnLiaisonSrc() = default;
    virtual StatusCode responseLiaisonResult(const QVariant& result) = 0;
    // False: the result arrives as responseLiaisonResult() rather than as the notification
    // "responseLiaisonResultNotification".
    virtual bool useNotification() { return true; }
};

// The target of a liaison: it takes the request's parameters and gives a result.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace platform {
class Object;
}

class IAddOnLiaisonDst {
public:
    virtual ~IAddOnLiaisonDst() = default;
    // `delegate`: the requester, not held beyond the liaison.
    virtual StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                            const QVariantList& liaisonParams) = 0;
    virtual QVariant getLiaisonResult() = 0;
    // False: the liaison leaves the right pane as it is.
    virtual bool isLiaisonWithViewChange() { return true; }
};

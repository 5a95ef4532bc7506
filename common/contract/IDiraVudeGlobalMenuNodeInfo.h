// The attributes of one node of the host's navigation tree, passed from an add-on to the host.
#pragma once

#include "common/contract/StatusCode.h"

#include <QVariantMap>

class IDiraVudeGlobalMenuNodeInfo {
public:
    virtual ~IDiraVudeGlobalMenuNodeInfo() = default;
    // kStatusInvalidArgument for a null dictionary.
    virtual StatusCode setAttribute(const QVariantMap* attributes) = 0;
    virtual StatusCode getAttribute(QVariantMap* out) const = 0;
};

// Holder of one navigation-tree node's attributes ("Uniquekey", "AddOnId", "Name",
// "Thumbnail", ...) that an add-on fills for the host.
#pragma once

#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"

#include "platform/core/Object.h"

#include <mutex>

class DiraVudeGlobalMenuNodeInfo : public platform::Object, public IDiraVudeGlobalMenuNodeInfo {
public:
    StatusCode setAttribute(const QVariantMap* attributes) override;
    StatusCode getAttribute(QVariantMap* out) const override;

private:
    mutable std::mutex m_lock;
    QVariantMap m_attributes;
};

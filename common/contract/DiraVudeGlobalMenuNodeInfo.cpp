/*
 * Stores a node's attribute map and hands out copies of it under a lock, answering null pointers
 * with an error status.
 */
#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(DiraVudeGlobalMenuNodeInfo, platform::Object)

StatusCode DiraVudeGlobalMenuNodeInfo::setAttribute(const QVariantMap* attributes)
{
    if (!attributes)
        return kStatusInvalidArgument;
    std::lock_guard guard(m_lock);
    // Replaces the whole map without merging: setting only "Name" drops a "Thumbnail" stored
    // earlier.
    m_attributes = *attributes;
    return kStatusOK;
}

StatusCode DiraVudeGlobalMenuNodeInfo::getAttribute(QVariantMap* out) const
{
    if (!out)
        return kStatusInvalidArgument;
    std::lock_guard guard(m_lock);
    *out = m_attributes;
    return kStatusOK;
}

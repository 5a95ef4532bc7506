/*
 * Finds an object's registered class name from its run-time type.
 */
#include "platform/core/Object.h"

#include "platform/core/ClassRegistry.h"

namespace platform {

Object::~Object() = default;

QString Object::className() const
{
    return ClassRegistry::nameOf(typeid(*this));
}

} // namespace platform

// The root of every object the system creates from a class-name string: entry objects,
// action controls, main objects, interface objects, archived settings. Interfaces are
// separate abstract classes; an object answers one when dynamic_cast to it succeeds.
#pragma once

#include <QString>

namespace platform {

class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object();

    // The name under which the object's class is registered; empty when it is not.
    QString className() const;
};

} // namespace platform

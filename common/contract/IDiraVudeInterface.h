// The host's base-unit interface, handed to every add-on main object. An add-on reaches the
// host's services only through it, by interface name ("IDiraVudeMessage", "IDiraVudePrint", ...).
#pragma once

#include <QString>

namespace platform {
class Object;
}

class IDiraVudeInterface {
public:
    virtual ~IDiraVudeInterface() = default;
    // The host object when it answers the interface of that name, else null. Not owned.
    virtual platform::Object* getInterface(const QString& interfaceName) = 0;
};

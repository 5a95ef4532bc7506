// The host's base-unit interface, handed to every add-on main object. An add-on reaches the
// host's services only through it, by interface name ("IDiraVudeMessage", "IDiraVudePrint", ...).
#pragma once

#include "platform/core/Object.h"

#include <QString>

class IDiraVudeInterface {
public:
    virtual ~IDiraVudeInterface() = default;
    // The host object when it answers the interface of that name, else null. Not owned.
    virtual platform::Object* getInterface(const QString& interfaceName) = 0;

    // The host service of that name as its interface, or null:
    //     auto* print = host->queryInterface<IDiraVudePrint>("IDiraVudePrint");
    template <class I>
    I* queryInterface(const QString& interfaceName)
    {
        return dynamic_cast<I*>(getInterface(interfaceName));
    }
};

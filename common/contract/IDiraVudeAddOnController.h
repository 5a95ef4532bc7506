// Jobs without a view report their end and ask to be released here; an add-on finds other
// add-ons by interface name and borrows their interface objects.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {
class Object;
}

class IDiraVudeAddOnController {
public:
    virtual ~IDiraVudeAddOnController() = default;
    // The object asks the host to hand it back to its add-on.
    virtual StatusCode requestDestroy(platform::Object* instance) = 0;
    // End of an asynchronous job; the result goes to whoever started it.
    virtual StatusCode notifyAddOnEnd(platform::Object* execObject, const QVariant& result) = 0;
    // Ids of the add-ons whose main bundle offers the interface.
    virtual StatusCode getAddOnIdWithInterface(QStringList* out, const QString& interfaceName) = 0;
    // A lent interface object of another add-on, answering `interfaceName`; the borrower gives
    // it back with requestReleaseInterface().
    virtual StatusCode requestCreateInterface(platform::Object** out, const QString& addOnId,
                                              const QString& interfaceName) = 0;
    virtual StatusCode requestReleaseInterface(platform::Object* instance) = 0;
};

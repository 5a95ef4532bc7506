// An add-on's main object: holds the host interface and creates the add-on's interface objects
// by class name, keeping each until the host hands it back.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>

class IDiraVudeInterface;

namespace platform {
class Object;
}

class IAddOnMainBasic {
public:
    virtual ~IAddOnMainBasic() = default;
    // Raises the initialise counter and answers its new value.
    virtual qint32 initialize(IDiraVudeInterface* host) = 0;
    // A new interface object of the class, kept by the main object; null when not initialised,
    // for an empty name or an unknown class. The caller does not own it.
    virtual platform::Object* createInterface(const QString& className) = 0;
    virtual StatusCode releaseInterface(platform::Object* object) = 0;
    // Lowers the counter (not below zero) and answers its value afterwards.
    virtual qint32 unInitialize() = 0;
    // False keeps the application from quitting (unsaved work, a job still running).
    virtual bool canTerminate() { return true; }
};

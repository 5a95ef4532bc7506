// The base of the main catalog objects, the ones the manager caches: files, persons,
// faces, event masters and events.
#pragma once

#include "catalog/objects/CorvexObject.h"

class AdvancedCorvexObject : public CorvexObject {
public:
    using CorvexObject::CorvexObject;
    // The object's kind (1-5); the base answers 0.
    virtual int advancedCorvexObjectType() const;
};

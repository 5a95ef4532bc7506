// The base of the main catalog objects, the ones the manager caches: files, persons,
// faces, event masters and events.
#pragma once

#include "catalog/objects/CorvexObject.h"

class ICorvexCancel;

class AdvancedCorvexObject : public CorvexObject {
public:
    using CorvexObject::CorvexObject;
    // The object's kind (1-5); the base answers 0.
    virtual int advancedCorvexObjectType() const;

protected:
    // What a file and a person share: the faces tied to this record, and tying or untying
    // faces through the face table's column that names it (`faceColumn`). Each answers
    // -20001 with out none when this record is not valid.
    int getTiedFaces(OptionalCorvexObjectList* faces) const;
    int tieFaces(const CorvexObjectList& faces, int faceColumn, bool tie, const ICorvexCancel* cancel);
};

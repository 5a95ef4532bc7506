// A person with the faces recorded against it while a change is worked out.
// Kept in a relation dictionary under the owner's object key.
#pragma once

#include "catalog/db/CorvexObjectRelation.h"

class PersonFaceRelation;
using PersonFaceRelationDictionary = QHash<QString, std::shared_ptr<PersonFaceRelation>>;

class PersonFaceRelation : public CorvexObjectRelation {
public:
    CorvexObjectPtr person() const { return owner(); }
    void setPerson(const CorvexObjectPtr& person) { setOwner(person); }
    CorvexObjectList faces() const { return members(); }
    void setFaces(const CorvexObjectList& faces) { setMembers(faces); }

    // Appends to the owner's entry (made when missing); nothing when an argument is missing.
    static void addFace(PersonFaceRelationDictionary* dictionary, const CorvexObjectPtr& person, const CorvexObjectPtr& face);
    static void addFaces(PersonFaceRelationDictionary* dictionary, const CorvexObjectPtr& person, const CorvexObjectList& faces);
};

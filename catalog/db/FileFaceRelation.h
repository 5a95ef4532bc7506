// A file with the faces recorded against it while a change is worked out.
// Kept in a relation dictionary under the owner's object key.
#pragma once

#include "catalog/db/CorvexObjectRelation.h"

class FileFaceRelation;
using FileFaceRelationDictionary = QHash<QString, std::shared_ptr<FileFaceRelation>>;

class FileFaceRelation : public CorvexObjectRelation {
public:
    CorvexObjectPtr file() const { return owner(); }
    void setFile(const CorvexObjectPtr& file) { setOwner(file); }
    CorvexObjectList faces() const { return members(); }
    void setFaces(const CorvexObjectList& faces) { setMembers(faces); }

    // Appends to the owner's entry (made when missing); nothing when an argument is missing.
    static void addFace(FileFaceRelationDictionary* dictionary, const CorvexObjectPtr& file, const CorvexObjectPtr& face);
    static void addFaces(FileFaceRelationDictionary* dictionary, const CorvexObjectPtr& file, const CorvexObjectList& faces);
};

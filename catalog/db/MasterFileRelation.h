// An event master with the files recorded against it while a change is worked out.
// Kept in a relation dictionary under the owner's object key.
#pragma once

#include "catalog/db/CorvexObjectRelation.h"

class MasterFileRelation;
using MasterFileRelationDictionary = QHash<QString, std::shared_ptr<MasterFileRelation>>;

class MasterFileRelation : public CorvexObjectRelation {
public:
    CorvexObjectPtr master() const { return owner(); }
    void setMaster(const CorvexObjectPtr& master) { setOwner(master); }
    CorvexObjectList files() const { return members(); }
    void setFiles(const CorvexObjectList& files) { setMembers(files); }

    // Appends to the owner's entry (made when missing); nothing when an argument is missing.
    static void addFile(MasterFileRelationDictionary* dictionary, const CorvexObjectPtr& master, const CorvexObjectPtr& file);
    static void addFiles(MasterFileRelationDictionary* dictionary, const CorvexObjectPtr& master, const CorvexObjectList& files);
};

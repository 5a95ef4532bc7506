// An event master with the events recorded against it while a change is worked out.
// Kept in a relation dictionary under the owner's object key.
#pragma once

#include "catalog/db/CorvexObjectRelation.h"

class MasterEventRelation;
using MasterEventRelationDictionary = QHash<QString, std::shared_ptr<MasterEventRelation>>;

class MasterEventRelation : public CorvexObjectRelation {
public:
    CorvexObjectPtr master() const { return owner(); }
    void setMaster(const CorvexObjectPtr& master) { setOwner(master); }
    CorvexObjectList events() const { return members(); }
    void setEvents(const CorvexObjectList& events) { setMembers(events); }

    // Appends to the owner's entry (made when missing); nothing when an argument is missing.
    static void addEvent(MasterEventRelationDictionary* dictionary, const CorvexObjectPtr& master, const CorvexObjectPtr& event);
    static void addEvents(MasterEventRelationDictionary* dictionary, const CorvexObjectPtr& master, const CorvexObjectList& events);
};

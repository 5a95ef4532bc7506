/*
 * Both forms end in the base class's addMembers; a single event is wrapped in a list, and a null
 * one is dropped first.
 */
#include "catalog/db/MasterEventRelation.h"

void MasterEventRelation::addEvent(MasterEventRelationDictionary* dictionary, const CorvexObjectPtr& master, const CorvexObjectPtr& event)
{
    if (event)
        addMembers(dictionary, master, CorvexObjectList{event});
}

void MasterEventRelation::addEvents(MasterEventRelationDictionary* dictionary, const CorvexObjectPtr& master, const CorvexObjectList& events)
{
    addMembers(dictionary, master, events);
}

/*
 * A single file becomes a list of one, so both forms share the base class's addMembers; a null
 * file adds nothing.
 */
#include "catalog/db/MasterFileRelation.h"

void MasterFileRelation::addFile(MasterFileRelationDictionary* dictionary, const CorvexObjectPtr& master, const CorvexObjectPtr& file)
{
    if (file)
        addMembers(dictionary, master, CorvexObjectList{file});
}

void MasterFileRelation::addFiles(MasterFileRelationDictionary* dictionary, const CorvexObjectPtr& master, const CorvexObjectList& files)
{
    addMembers(dictionary, master, files);
}

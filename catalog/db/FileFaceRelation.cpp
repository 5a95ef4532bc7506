/*
 * Funnels a single face or a whole list into the inherited addMembers; a null face is dropped
 * before a list is built.
 */
#include "catalog/db/FileFaceRelation.h"

void FileFaceRelation::addFace(FileFaceRelationDictionary* dictionary, const CorvexObjectPtr& file, const CorvexObjectPtr& face)
{
    if (face)
        addMembers(dictionary, file, CorvexObjectList{face});
}

void FileFaceRelation::addFaces(FileFaceRelationDictionary* dictionary, const CorvexObjectPtr& file, const CorvexObjectList& faces)
{
    addMembers(dictionary, file, faces);
}

#include "catalog/db/PersonFaceRelation.h"

void PersonFaceRelation::addFace(PersonFaceRelationDictionary* dictionary, const CorvexObjectPtr& person, const CorvexObjectPtr& face)
{
    if (face)
        addMembers(dictionary, person, CorvexObjectList{face});
}

void PersonFaceRelation::addFaces(PersonFaceRelationDictionary* dictionary, const CorvexObjectPtr& person, const CorvexObjectList& faces)
{
    addMembers(dictionary, person, faces);
}

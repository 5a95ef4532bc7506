/*
 * Enters an object in a deletion map under its key; a null key enters nothing.
 */
#include "catalog/db/DeleteCorvexObjectsRelation.h"

#include "catalog/db/UpdateCorvexObjects.h"

void DeleteCorvexObjectsRelation::setObject(CorvexObjectDictionary& map, const CorvexObjectPtr& object)
{
    const QString key = UpdateCorvexObjects::objectKey(object.get());
    if (!key.isNull())
        map.insert(key, object);
}

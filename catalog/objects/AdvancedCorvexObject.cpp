#include "catalog/objects/AdvancedCorvexObject.h"

int AdvancedCorvexObject::advancedCorvexObjectType() const
{
    return 0;
}

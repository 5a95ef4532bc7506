// The shape of the to-many relation steps of the extensions: read under the owner's monitor
// keeping what a filter accepts, or change under it and record the change in the change set.
// Not part of the library's interface.
#pragma once

#include "catalog/db/CatalogResult.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/UpdateCorvexObjects.h"

#include <mutex>

namespace extrelation {

// On success `out` (when given) holds the kept records, possibly none; on a failed read it
// is left as it was.
template <class Obj, class Keeps>
quint32 readKept(const Obj& object, int (Obj::*read)(OptionalCorvexObjectList*) const, OptionalCorvexObjectList* out,
                 Keeps keeps)
{
    std::lock_guard guard(object.objectMonitor());
    OptionalCorvexObjectList all;
    const quint32 result = CorvexUtilWrapper::convertCorvexError((object.*read)(&all));
    if (result != kCatalogSuccess || !out)
        return result;
    CorvexObjectList kept;
    if (all) {
        for (const CorvexObjectPtr& o : *all) {
            if (keeps(o))
                kept.push_back(o);
        }
    }
    *out = std::move(kept);
    return result;
}

// The change set's setter of one relation: owner, related objects.
using RelationNote = void (UpdateCorvexObjects::*)(const CorvexObjectPtr&, const CorvexObjectList&);

// Registers or unregisters `objects` through `change`; a change set notes the objects asked
// for, whatever the answer.
template <class Obj>
quint32 changeRelation(Obj& object, int (Obj::*change)(const CorvexObjectList&, const ICorvexCancel*),
                       const CorvexObjectList& objects, const ICorvexCancel* cancel, UpdateCorvexObjects* updates,
                       RelationNote note)
{
    std::lock_guard guard(object.objectMonitor());
    const quint32 result = CorvexUtilWrapper::convertCorvexError((object.*change)(objects, cancel));
    if (updates)
        (updates->*note)(object.weak_from_this().lock(), objects);
    return result;
}

} // namespace extrelation

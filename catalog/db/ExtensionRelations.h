// The shape of the relation readers that leave some records out: read under the owner's
// monitor, keep what the filter accepts. Not part of the library's interface.
#pragma once

#include "catalog/db/CatalogResult.h"
#include "catalog/db/CorvexUtilWrapper.h"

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

} // namespace extrelation

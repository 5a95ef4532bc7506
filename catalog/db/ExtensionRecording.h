// The shape every recording setter shares: compare (or not), write, record the property
// name under the owner's key in one name map of the change set. Not part of the library's
// interface.
#pragma once

#include "catalog/db/ExtensionValues.h"
#include "catalog/db/UpdateCorvexObjects.h"

#include <QVariant>

namespace extrecord {

using NameField = UpdateCorvexObjects::NameMap UpdateCorvexObjects::Fields::*;

// Writes `value` through `set` when the comparison rule allows it and records `name` under
// `owner`'s key; answers whether it wrote.
template <class Obj>
bool setCompared(Obj& object, QVariant (Obj::*get)() const, void (Obj::*set)(const QVariant&), const QVariant& value,
                 UpdateCorvexObjects* updates, const CorvexObject* owner, const char* name, NameField field,
                 extvalues::Text text = extvalues::Text::Canonical)
{
    if (!extvalues::shouldWrite((object.*get)(), value, text))
        return false;
    (object.*set)(value);
    if (updates)
        updates->addProperty(owner, QString::fromLatin1(name), field);
    return true;
}

// Writes and records whatever was stored.
template <class Obj>
void setAlways(Obj& object, void (Obj::*set)(const QVariant&), const QVariant& value, UpdateCorvexObjects* updates,
               const CorvexObject* owner, const char* name, NameField field)
{
    (object.*set)(value);
    if (updates)
        updates->addProperty(owner, QString::fromLatin1(name), field);
}

inline void record(UpdateCorvexObjects* updates, const CorvexObject* owner, const char* name, NameField field)
{
    if (updates)
        updates->addProperty(owner, QString::fromLatin1(name), field);
}

} // namespace extrecord

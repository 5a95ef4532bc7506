// The shape every recording setter shares: compare (or not), write, record the property
// name under the owner's key in one name map of the change set. Not part of the library's
// interface.
#pragma once

#include "catalog/db/ExtensionValues.h"
#include "catalog/db/UpdateCorvexObjects.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <cstring>

namespace extrecord {

// The recorded name, made once per thread and shared after: a new string for each recorded
// change cost more than finding it here.
inline QString nameOf(const char* name)
{
    thread_local QHash<QByteArray, QString> names;
    const QByteArray key = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    if (const auto it = names.constFind(key); it != names.cend())
        return it.value();
    const QString made = QString::fromLatin1(name);
    names.insert(QByteArray(name), made);
    return made;
}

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
        updates->addProperty(owner, nameOf(name), field);
    return true;
}

// Writes and records whatever was stored.
template <class Obj>
void setAlways(Obj& object, void (Obj::*set)(const QVariant&), const QVariant& value, UpdateCorvexObjects* updates,
               const CorvexObject* owner, const char* name, NameField field)
{
    (object.*set)(value);
    if (updates)
        updates->addProperty(owner, nameOf(name), field);
}

inline void record(UpdateCorvexObjects* updates, const CorvexObject* owner, const char* name, NameField field)
{
    if (updates)
        updates->addProperty(owner, nameOf(name), field);
}

} // namespace extrecord

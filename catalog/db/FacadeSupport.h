// Small helpers the facade's operations share: whole numbers of record fields, typed views
// of catalog objects, the change set an operation uses (the caller's or its own), and the
// object maps the person and face operations gather their records in. Not part of the
// library's interface.
#pragma once

#include "catalog/db/DeleteCorvexObjectsRelation.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexObjectTypes.h"

#include <QVariant>

#include <memory>

namespace facade {

// A whole number, or `fallback` for none or a value that is not one.
inline qint64 intOf(const QVariant& v, qint64 fallback = 0)
{
    qint64 n = 0;
    return corvexkey::toInt64(v, &n) ? n : fallback;
}

template <class T>
std::shared_ptr<T> as(const CorvexObjectPtr& object)
{
    return std::dynamic_pointer_cast<T>(object);
}

// The change set of one operation: the caller's, or one made here (which the operation
// announces itself).
class ChangeSet {
public:
    explicit ChangeSet(UpdateCorvexObjects* given)
        : m_own(given ? nullptr : std::make_shared<UpdateCorvexObjects>())
        , m_set(given ? given : m_own.get())
    {
    }
    UpdateCorvexObjects* get() const { return m_set; }
    bool isOwn() const { return m_own != nullptr; }
    const UpdateCorvexObjectsPtr& own() const { return m_own; }

private:
    UpdateCorvexObjectsPtr m_own;
    UpdateCorvexObjects* m_set;
};

inline QString keyOf(const CorvexObject* object)
{
    return UpdateCorvexObjects::objectKey(object);
}

// True when the map holds an object with the same key.
inline bool holds(const CorvexObjectDictionary& map, const CorvexObject* object)
{
    const QString key = keyOf(object);
    return !key.isNull() && map.contains(key);
}

inline CorvexObjectList valuesOf(const CorvexObjectDictionary& map)
{
    CorvexObjectList list;
    list.reserve(std::size_t(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        list.push_back(it.value());
    return list;
}

// True when the two objects are the same record (same key), or both none.
inline bool sameRecord(const CorvexObject* a, const CorvexObject* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    const QString ka = keyOf(a), kb = keyOf(b);
    return !ka.isNull() && ka == kb;
}

inline bool listHolds(const CorvexObjectList& list, const CorvexObject* object)
{
    for (const CorvexObjectPtr& o : list) {
        if (sameRecord(o.get(), object))
            return true;
    }
    return false;
}

} // namespace facade

namespace facade {

// A name one folder entry may have: not empty, no "/" or NUL, not "." or "..", at most 255
// bytes of UTF-8. Names from callers are checked before they are joined to a folder.
inline bool isValidFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && name != QLatin1String(".") && name != QLatin1String("..") && name.toUtf8().size() <= 255;
}

// The folder and a name joined as a path (one "/" between them).
inline QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace facade

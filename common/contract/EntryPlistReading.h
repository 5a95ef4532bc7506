// Reading the values of an entry plist. Entry plists are written by add-on authors, so a value
// of an unexpected type is treated as missing instead of being carried into the model.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace entryplist {

inline QString string(const QVariantMap& map, const QString& key)
{
    const QVariant v = map.value(key);
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

inline bool hasDictionary(const QVariantMap& map, const QString& key)
{
    return map.value(key).metaType().id() == QMetaType::QVariantMap;
}

inline QVariantMap dictionary(const QVariantMap& map, const QString& key)
{
    const QVariant v = map.value(key);
    return v.metaType().id() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

inline QVariantList list(const QVariantMap& map, const QString& key)
{
    const QVariant v = map.value(key);
    return v.metaType().id() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

// The strings under `key` of every item of the list that has one, in order.
inline QStringList stringsOfItems(const QVariantList& items, const QString& key)
{
    QStringList result;
    for (const QVariant& item : items) {
        if (item.metaType().id() != QMetaType::QVariantMap)
            continue;
        const QVariantMap map = item.toMap();
        if (map.value(key).metaType().id() == QMetaType::QString)
            result.append(map.value(key).toString());
    }
    return result;
}

// A list item as a dictionary; an item of another type counts as an empty dictionary.
inline QVariantMap item(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

} // namespace entryplist

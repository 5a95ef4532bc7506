/*
 * Packs dragged ids and paths into a property list and checks it again on the way back. make()
 * builds the map, write() stores it as XML in the mime data, and read() checks the outer shape and
 * the accepted entry. Entries of the type list are checked only when firstIdEntry() hands one to
 * entryOf(), so a payload that read() lets through can still hold a damaged entry.
 */
#include "addons/person/dragdrop/PersonDragPayload.h"

#include "addons/person/data/PersonRecords.h"

#include "platform/core/PropertyList.h"

#include <QMimeData>

const QString PersonDragPayload::kMimeType = QStringLiteral("application/x-lumeno-gmenu");
const QString PersonDragPayload::kMarkerType = QStringLiteral("application/x-lumeno-pasteboard");

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

QVariantMap PersonDragPayload::Entry::toMap() const
{
    QVariantMap map;
    map.insert(key(kType), type);
    // The type picks the list that is written: PathList writes paths, every other type writes ids.
    if (type == QLatin1String(kTypePaths))
        map.insert(key(kContent), QVariantList(paths.cbegin(), paths.cend()));
    else
        map.insert(key(kContent), PersonRecords::idList(ids));
    // Left out when empty; entryOf() turns the missing key back into an empty string.
    if (!operation.isEmpty())
        map.insert(key(kOperation), operation);
    return map;
}

QVariantMap PersonDragPayload::make(const char* source, const char* idType, const QList<qint64>& ids,
                                    const QStringList& paths)
{
    // The operations differ on purpose of use: a tree node's decide() takes an id entry only when
    // it says Move, while the path entry says Copy.
    Entry idEntry {QLatin1String(idType), ids, {}, QLatin1String(kOperationMove)};
    Entry pathEntry {QLatin1String(kTypePaths), {}, paths, QLatin1String(kOperationCopy)};
    QVariantMap payload;
    payload.insert(key(kSource), QLatin1String(source));
    payload.insert(key(kTypeInfoList), QVariantList {idEntry.toMap(), pathEntry.toMap()});
    return payload;
}

void PersonDragPayload::write(QMimeData* data, const QVariantMap& payload)
{
    if (!data)
        return;
    // A payload that cannot be serialised is stored as empty bytes.
    const std::optional<QByteArray> bytes = platform::PropertyList::toData(payload, platform::PropertyList::Format::Xml);
    data->setData(kMimeType, bytes.value_or(QByteArray()));
}

std::optional<QVariantMap> PersonDragPayload::read(const QMimeData* data)
{
    if (!data || !data->hasFormat(kMimeType))
        return std::nullopt;
    const std::optional<QVariant> root = platform::PropertyList::fromData(data->data(kMimeType));
    // The type is tested first because toMap() answers an empty map for other values instead of
    // failing.
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap payload = root->toMap();
    if (payload.value(key(kSource)).typeId() != QMetaType::QString)
        return std::nullopt;
    const QVariant list = payload.value(key(kTypeInfoList));
    // A missing list passes here, and firstIdEntry() then finds nothing; a list of another type
    // rejects the payload.
    if (list.isValid() && list.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariant accepted = payload.value(key(kAcceptTypeInfo));
    // The accepted entry is absent until a node has taken the drag, but once present it must be
    // whole.
    if (accepted.isValid() && !entryOf(accepted))
        return std::nullopt;
    return payload;
}

std::optional<PersonDragPayload::Entry> PersonDragPayload::entryOf(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    const QVariant type = map.value(key(kType));
    const QVariant content = map.value(key(kContent));
    const QVariant operation = map.value(key(kOperation));
    if (type.typeId() != QMetaType::QString || content.typeId() != QMetaType::QVariantList
        || (operation.isValid() && operation.typeId() != QMetaType::QString))
        return std::nullopt;
    const QVariantList items = content.toList();
    // Counted before anything is converted; exactly 200000 items still pass.
    if (items.size() > kMaxEntries)
        return std::nullopt;
    Entry entry;
    entry.type = type.toString();
    entry.operation = operation.toString();
    // An entry of an unknown type is returned with both lists empty, its content unread.
    if (entry.type == QLatin1String(kTypeFaceIds) || entry.type == QLatin1String(kTypePersonIds)) {
        const std::optional<QList<qint64>> ids = PersonRecords::idsOf(items);
        if (!ids)
            return std::nullopt;
        entry.ids = *ids;
    } else if (entry.type == QLatin1String(kTypePaths)) {
        for (const QVariant& item : items) {
            // One item that is not a string rejects the whole entry, not just that path.
            if (item.typeId() != QMetaType::QString)
                return std::nullopt;
            entry.paths.append(item.toString());
        }
    }
    return entry;
}

std::optional<PersonDragPayload::Entry> PersonDragPayload::firstIdEntry(const QVariantMap& payload)
{
    // With the types PathList, MienList, PersonIDList in that order, the MienList entry is taken
    // and the last one never looked at. Values that are not maps read as an empty type and are
    // skipped.
    for (const QVariant& value : payload.value(key(kTypeInfoList)).toList()) {
        const QVariantMap map = value.toMap();
        const QString type = map.value(key(kType)).toString();
        if (type != QLatin1String(kTypeFaceIds) && type != QLatin1String(kTypePersonIds))
            continue;
        // The deciding entry must be whole; a damaged one decides nothing.
        return entryOf(value);
    }
    return std::nullopt;
}

QString PersonDragPayload::sourceOf(const QVariantMap& payload)
{
    return payload.value(key(kSource)).toString();
}

std::optional<PersonDragPayload::Entry> PersonDragPayload::acceptedEntry(const QVariantMap& payload)
{
    if (!payload.contains(key(kAcceptTypeInfo)))
        return std::nullopt;
    return entryOf(payload.value(key(kAcceptTypeInfo)));
}

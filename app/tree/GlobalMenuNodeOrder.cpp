/*
 * Places navigation nodes by order records and turns a finished order back into records.
 * chooseRecords() picks the lists that count, sortArray() puts them in numeric order, and
 * topNodeOrder() and setCategoryPriorities() walk the sorted records, taking each match out of a
 * working copy so that no entry is used twice; nodes without a record follow in their incoming
 * order. orderRecords() writes the index as priority, so sorting its output gives the same order
 * again. Nothing is kept between calls.
 */
#include "app/tree/GlobalMenuNodeOrder.h"

#include <algorithm>
#include <optional>

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Text counts when it parses as a whole, so "10" sorts after 9; empty text, booleans and other
// types have no number.
std::optional<double> numberOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        return ok ? std::optional<double>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Removes the members from pending, so the caller cannot place them again and must not use
// iterators it held into that list. Members of equal priority keep their order.
QList<DirectoryInfoPtr> takeGroup(QList<DirectoryInfoPtr>& pending, const QString& groupId)
{
    QList<DirectoryInfoPtr> group;
    for (auto it = pending.begin(); it != pending.end();) {
        if ((*it)->groupId() == groupId) {
            group.append(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(group.begin(), group.end(), [](const DirectoryInfoPtr& a, const DirectoryInfoPtr& b) {
        return a->groupPriority() < b->groupPriority();
    });
    return group;
}

} // namespace

QVariantList GlobalMenuNodeOrder::sortArray(const QVariantList& array, const QString& sortKey, bool ascending)
{
    if (array.isEmpty() || sortKey.isEmpty())
        return {};
    QVariantList sorted = array;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QVariant& a, const QVariant& b) {
        const std::optional<double> x = numberOf(a.toMap().value(sortKey));
        const std::optional<double> y = numberOf(b.toMap().value(sortKey));
        // Two records without a number compare equal and keep their order. Priorities 3, none, 1
        // become none, 1, 3 ascending and 3, 1, none descending.
        if (!x || !y)
            return ascending ? (!x && y) : (x && !y);
        return ascending ? *x < *y : *x > *y;
    });
    return sorted;
}

bool GlobalMenuNodeOrder::chooseRecords(const QVariantMap& userSettings, const QVariantMap& defaults,
                                        QVariantList* topRecords, QVariantList* categoryRecords)
{
    const QVariantMap defaultSettings = defaults.value(key(kDefaultSettingsKey)).toMap();
    const QVariant userVersion = userSettings.value(key(kFormatVersionKey));
    const QVariant defaultVersion = defaults.value(key(kFormatVersionKey));
    // Both versions must be text: one missing from both files, or stored as a number, does not
    // count as equal.
    const bool sameVersion = userVersion.typeId() == QMetaType::QString
        && defaultVersion.typeId() == QMetaType::QString && userVersion.toString() == defaultVersion.toString();
    QVariant top;
    if (sameVersion)
        top = userSettings.value(key(kDefaultSettingsKey)).toMap().value(key(kTopNodeInfoKey));
    // Also reached when the versions agree but the user's file holds no list here. An empty user
    // list is still a list and is kept.
    if (top.typeId() != QMetaType::QVariantList)
        top = defaultSettings.value(key(kTopNodeInfoKey));
    const QVariant category = defaultSettings.value(key(kCategoryNodeInfoKey));
    // On failure the output lists are left untouched.
    if (top.typeId() != QMetaType::QVariantList || category.typeId() != QMetaType::QVariantList)
        return false;
    if (topRecords)
        *topRecords = top.toList();
    if (categoryRecords)
        *categoryRecords = category.toList();
    return true;
}

// With nodes A, B, C, D, where B and D share a group and equal group priority, records naming D
// and then A give B, D, A, C.
QList<DirectoryInfoPtr> GlobalMenuNodeOrder::topNodeOrder(const QList<DirectoryInfoPtr>& nodes,
                                                         const QVariantList& records)
{
    QList<DirectoryInfoPtr> pending;
    for (const DirectoryInfoPtr& node : nodes) {
        if (node)
            pending.append(node);
    }
    QList<DirectoryInfoPtr> placed;
    if (pending.isEmpty())
        return placed;
    for (const QVariant& record : sortArray(records, key(kPriorityKey), true)) {
        const QString nodeId = record.toMap().value(key(kNodeIdKey)).toString();
        const auto found = std::find_if(pending.begin(), pending.end(),
                                        [&](const DirectoryInfoPtr& node) { return node->nodeId() == nodeId; });
        // A second record for the same node, or for a member of a group already taken, finds
        // nothing in pending and is passed over.
        if (nodeId.isEmpty() || found == pending.end())
            continue;
        // Copied before the removal below, which invalidates found.
        const DirectoryInfoPtr node = *found;
        if (!node->groupId().isEmpty()) {
            placed.append(takeGroup(pending, node->groupId()));
        } else {
            pending.erase(found);
            placed.append(node);
        }
    }
    while (!pending.isEmpty()) {
        const DirectoryInfoPtr node = pending.first();
        const QString groupId = node->groupId();
        if (groupId.isEmpty()) {
            placed.append(pending.takeFirst());
            continue;
        }
        const bool groupPlaced = std::any_of(placed.cbegin(), placed.cend(),
                                             [&](const DirectoryInfoPtr& p) { return p->groupId() == groupId; });
        if (groupPlaced) {
            // Skipped: its group stands where its first named member put it.
            pending.removeFirst();
            continue;
        }
        placed.append(takeGroup(pending, groupId));
    }
    return placed;
}

void GlobalMenuNodeOrder::setCategoryPriorities(const QList<DirectoryInfoPtr>& categoryNodes,
                                                const QVariantList& records)
{
    QList<DirectoryInfoPtr> remaining = categoryNodes;
    // Advances only when a node is numbered, so records naming absent nodes leave no gap.
    qint32 counter = 0;
    for (const QVariant& record : sortArray(records, key(kPriorityKey), true)) {
        const QString nodeId = record.toMap().value(key(kNodeIdKey)).toString();
        const auto found = std::find_if(remaining.begin(), remaining.end(),
                                        [&](const DirectoryInfoPtr& node) { return node && node->nodeId() == nodeId; });
        if (found == remaining.end())
            continue;
        (*found)->setCategoryPriority(counter++);
        remaining.erase(found);
    }
    for (const DirectoryInfoPtr& node : remaining) {
        if (node)
            node->setCategoryPriority(counter++);
    }
}

QVariantList GlobalMenuNodeOrder::orderRecords(const QList<DirectoryInfoPtr>& topNodes)
{
    QVariantList records;
    for (qsizetype i = 0; i < topNodes.size(); ++i) {
        // Entries are used without a null check; topNodeOrder() drops null nodes before it places
        // any.
        const DirectoryInfoPtr& node = topNodes.at(i);
        QVariantMap record;
        if (!node->addOnId().isEmpty())
            record.insert(key(kAddOnIdKey), node->addOnId());
        if (!node->nodeId().isEmpty())
            record.insert(key(kNodeIdKey), node->nodeId());
        // The workshop node is recognised by its id and gets this fixed type whatever its own
        // nodeType() says.
        const bool workshop = node->nodeId() == QLatin1String(DirectoryInfo::kWorkshopId);
        record.insert(key(kNodeTypeKey), workshop ? key(DirectoryInfo::kNodeTypeWorkshop) : node->nodeType());
        record.insert(key(kPriorityKey), qlonglong(i));
        records.append(record);
    }
    return records;
}

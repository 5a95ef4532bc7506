// The order of the navigation tree's top nodes and category nodes: the order records of the
// shipped defaults and of the user settings file, how they place the nodes the add-ons
// declare (a group of nodes always stays together), and the records a save writes.
// Class functions only, on plain lists, so that the rules can be checked without a tree.
#pragma once

#include "app/tree/DirectoryInfo.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

class GlobalMenuNodeOrder {
public:
    GlobalMenuNodeOrder() = delete;

    static constexpr const char* kFormatVersionKey = "FormatVersion";
    static constexpr const char* kDefaultSettingsKey = "DefaultSettings";
    static constexpr const char* kTopNodeInfoKey = "GlobalMenuNodeInfo";
    static constexpr const char* kCategoryNodeInfoKey = "GlobalMenuCategoryNodeInfo";
    static constexpr const char* kAddOnIdKey = "AddOnId";
    static constexpr const char* kNodeIdKey = "NodeId";
    static constexpr const char* kNodeTypeKey = "NodeType";
    static constexpr const char* kPriorityKey = "Priority";

    // A copy of the records ordered by the number under `key` (stable; a record without it
    // sorts first); none (an empty list) when the array is empty or the key is.
    static QVariantList sortArray(const QVariantList& array, const QString& key, bool ascending);

    // The top-node and category records to apply: the user's top-node records when both
    // files carry the same "FormatVersion", else the defaults'; the category records always
    // from the defaults. False when either array is missing: the tree then stays empty.
    static bool chooseRecords(const QVariantMap& userSettings, const QVariantMap& defaults, QVariantList* topRecords,
                              QVariantList* categoryRecords);

    // The top level: the nodes named by records first, in record order, each group whole at
    // the place of its first named member; then the rest in their order, each group at the
    // place of its first member. Inside a group, by group priority.
    static QList<DirectoryInfoPtr> topNodeOrder(const QList<DirectoryInfoPtr>& pending, const QVariantList& records);

    // Numbers the category nodes 0, 1, ...: those named by records in record order, then the
    // others in their order.
    static void setCategoryPriorities(const QList<DirectoryInfoPtr>& categoryNodes, const QVariantList& records);

    // One record per top node, its index as priority.
    static QVariantList orderRecords(const QList<DirectoryInfoPtr>& topNodes);
};

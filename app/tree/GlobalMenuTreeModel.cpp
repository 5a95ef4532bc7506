/*
 * Presents a tree of shared DirectoryInfo records to Qt's views. The records lead only downwards
 * to their children, so m_parents and m_rows, keyed by the raw node pointer, supply the way up and
 * the row of each node; an index carries that same pointer. Changes to the structure therefore
 * have to update the child list and both maps together, between the begin and end signals, or
 * parent() and indexOfNode() would answer for the old shape. Edits take a copy of a child list,
 * change it and write it back.
 */
#include "app/tree/GlobalMenuTreeModel.h"

#include "common/ui/InterfaceFont.h"

#include <QFont>

GlobalMenuTreeModel::GlobalMenuTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

DirectoryInfo* GlobalMenuTreeModel::nodeAt(const QModelIndex& index) const
{
    // Only this model's own indexes hold a DirectoryInfo pointer, so the cast below depends on
    // this test.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<DirectoryInfo*>(index.internalPointer());
}

// An invalid parent means the top level, and a node without a child list counts as having no
// children. The list is a copy: changing it does nothing until it is written back.
QList<DirectoryInfoPtr> GlobalMenuTreeModel::childNodes(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_contents;
    const DirectoryInfo* node = nodeAt(parent);
    return node ? node->children().value_or(QList<DirectoryInfoPtr>()) : QList<DirectoryInfoPtr>();
}

// An index holds only a raw pointer, so the owning pointer is fetched from the parent's list by
// row.
DirectoryInfoPtr GlobalMenuTreeModel::nodePtrAt(const QModelIndex& index) const
{
    if (!nodeAt(index))
        return nullptr;
    const QList<DirectoryInfoPtr> siblings = childNodes(index.parent());
    return index.row() < siblings.size() ? siblings.at(index.row()) : nullptr;
}

// Looks the node up by address without reading it; a node that is not in the tree gives an invalid
// index.
QModelIndex GlobalMenuTreeModel::indexOfNode(const DirectoryInfo* node) const
{
    const auto row = m_rows.constFind(node);
    if (!node || row == m_rows.constEnd())
        return {};
    return createIndex(*row, 0, const_cast<DirectoryInfo*>(node));
}

// Walks down one row per level: {2, 0} is the first child of the third top node. An empty path
// gives the invalid index, the same answer as a path that leads nowhere.
QModelIndex GlobalMenuTreeModel::indexAtPath(const QList<int>& path) const
{
    QModelIndex current;
    for (int row : path) {
        current = index(row, 0, current);
        if (!current.isValid())
            return {};
    }
    return current;
}

QList<int> GlobalMenuTreeModel::indexPathOf(const QModelIndex& index)
{
    QList<int> path;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        path.prepend(i.row());
    return path;
}

// Records one level only, and always the whole list, because an insertion or removal shifts the
// rows of the siblings after it. A null parent marks top nodes.
void GlobalMenuTreeModel::adopt(DirectoryInfo* parent, const QList<DirectoryInfoPtr>& list)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        m_parents.insert(list.at(i).get(), parent);
        m_rows.insert(list.at(i).get(), int(i));
    }
}

void GlobalMenuTreeModel::adoptTree(DirectoryInfo* parent, const QList<DirectoryInfoPtr>& list)
{
    adopt(parent, list);
    for (const DirectoryInfoPtr& node : list) {
        if (node)
            adoptTree(node.get(), node->children().value_or(QList<DirectoryInfoPtr>()));
    }
}

// Takes the nodes and their descendants out of both maps, following the child lists the records
// still hold. The keys are bare addresses, so an entry left behind could later be mistaken for a
// new node at the same address.
void GlobalMenuTreeModel::forget(const QList<DirectoryInfoPtr>& list)
{
    for (const DirectoryInfoPtr& node : list) {
        if (!node)
            continue;
        // Only nodes that still hang here: a node moved elsewhere keeps its new place.
        const auto parent = m_parents.constFind(node.get());
        if (parent == m_parents.constEnd())
            continue;
        m_parents.erase(parent);
        m_rows.remove(node.get());
        forget(node->children().value_or(QList<DirectoryInfoPtr>()));
    }
}

void GlobalMenuTreeModel::insertNode(const QModelIndex& parent, int row, const DirectoryInfoPtr& node)
{
    if (!node)
        return;
    DirectoryInfo* parentNode = nodeAt(parent);
    // A valid index of another model also yields a null node; without this test the new node would
    // land at the top level.
    if (parent.isValid() && !parentNode)
        return;
    QList<DirectoryInfoPtr> list = childNodes(parent);
    // Out-of-range rows go to the nearest end: in a list of three, row 10 becomes 3 and row -1
    // becomes 0.
    row = std::clamp(row, 0, int(list.size()));
    beginInsertRows(parent, row, row);
    list.insert(row, node);
    if (parentNode)
        parentNode->setChildren(list);
    else
        m_contents = list;
    adopt(parentNode, list);
    // The node may arrive with a subtree, which must be known before endInsertRows() lets views
    // ask for the parents of its rows.
    adoptTree(node.get(), node->children().value_or(QList<DirectoryInfoPtr>()));
    endInsertRows();
    if (parentNode)
        nodeChanged(parentNode);
}

bool GlobalMenuTreeModel::removeNode(const QModelIndex& index)
{
    DirectoryInfo* node = nodeAt(index);
    if (!node)
        return false;
    const QModelIndex parent = index.parent();
    DirectoryInfo* parentNode = nodeAt(parent);
    QList<DirectoryInfoPtr> list = childNodes(parent);
    if (index.row() >= list.size())
        return false;
    beginRemoveRows(parent, index.row(), index.row());
    // This reference keeps the node alive until the function returns, although the lists drop it
    // before endRemoveRows().
    const DirectoryInfoPtr removed = list.takeAt(index.row());
    forget({ removed });
    if (parentNode)
        parentNode->setChildren(list);
    else
        m_contents = list;
    adopt(parentNode, list);
    endRemoveRows();
    if (parentNode)
        nodeChanged(parentNode);
    return true;
}

// Swaps the children in two steps, all old rows out and then all new rows in: three old and two
// new children remove rows 0 to 2 and insert rows 0 to 1. Persistent indexes to the old children
// become invalid, even for a node that is also in the new list.
void GlobalMenuTreeModel::replaceChildren(DirectoryInfo* node, const QList<DirectoryInfoPtr>& children)
{
    if (!node)
        return;
    const QModelIndex parent = indexOfNode(node);
    // The new children are not entered in the maps here; insertNode() does that for the whole
    // subtree once the node is put into the tree.
    if (!parent.isValid()) {
        // Not shown (a category node waiting for its first project): only the record changes.
        node->setChildren(children);
        return;
    }
    const QList<DirectoryInfoPtr> old = node->children().value_or(QList<DirectoryInfoPtr>());
    // An empty list must skip the signals, since its range would run from row 0 to row -1.
    if (!old.isEmpty()) {
        beginRemoveRows(parent, 0, int(old.size()) - 1);
        forget(old);
        // The record keeps its leaf state until the new list says otherwise.
        const bool leaf = node->isLeaf();
        node->setChildren({});
        node->setIsLeaf(leaf);
        endRemoveRows();
    }
    if (!children.isEmpty()) {
        beginInsertRows(parent, 0, int(children.size()) - 1);
        node->setChildren(children);
        adoptTree(node, children);
        endInsertRows();
    } else {
        node->setChildren(children);
    }
    nodeChanged(node);
}

// Reorders top-level nodes in one layout change. With A B C D, moving A and C to row 3 (before D)
// leaves B D; both moved nodes stood before row 3, so the target drops to 1 and the result is B A
// C D.
void GlobalMenuTreeModel::moveTopNodes(const QList<DirectoryInfoPtr>& nodes, int row)
{
    if (nodes.isEmpty())
        return;
    // The moved nodes keep their order; the row counts the top level before the move.
    QList<DirectoryInfoPtr> rest;
    int target = row;
    for (qsizetype i = 0; i < m_contents.size(); ++i) {
        if (nodes.contains(m_contents.at(i))) {
            if (i < row)
                --target;
        } else {
            rest.append(m_contents.at(i));
        }
    }
    target = std::clamp(target, 0, int(rest.size()));
    QList<DirectoryInfoPtr> ordered = rest;
    QList<DirectoryInfoPtr> moved;
    // Going through m_contents gives the moved nodes their order in the tree, whatever their order
    // in `nodes`, and passes over nodes that are not at the top level.
    for (const DirectoryInfoPtr& node : m_contents) {
        if (nodes.contains(node))
            moved.append(node);
    }
    for (qsizetype i = 0; i < moved.size(); ++i)
        ordered.insert(target + i, moved.at(i));
    // A drop that changes nothing sends no signals.
    if (ordered == m_contents)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Persistent indexes keep their old rows, so each one's node is noted first and looked up
    // again after adopt() has stored the new rows. Views hold expansion and selection through
    // these indexes, which is why they survive the move.
    QList<const DirectoryInfo*> nodesBefore;
    for (const QModelIndex& index : before)
        nodesBefore.append(nodeAt(index));
    m_contents = ordered;
    adopt(nullptr, m_contents);
    QModelIndexList after;
    for (const DirectoryInfo* node : nodesBefore)
        after.append(indexOfNode(node));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GlobalMenuTreeModel::nodeChanged(const DirectoryInfo* node)
{
    const QModelIndex index = indexOfNode(node);
    if (index.isValid())
        emit dataChanged(index, index);
}

QModelIndex GlobalMenuTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid()) {
        if (row >= m_contents.size())
            return {};
        return createIndex(row, 0, m_contents.at(row).get());
    }
    const DirectoryInfo* node = nodeAt(parent);
    if (!node)
        return {};
    const std::optional<QList<DirectoryInfoPtr>> children = node->children();
    if (!children || row >= children->size())
        return {};
    return createIndex(row, 0, children->at(row).get());
}

QModelIndex GlobalMenuTreeModel::parent(const QModelIndex& child) const
{
    const DirectoryInfo* node = nodeAt(child);
    if (!node)
        return {};
    // Top nodes are stored with a null parent and unknown nodes default to null, so both give the
    // invalid index.
    const DirectoryInfo* parent = m_parents.value(node, nullptr);
    return parent ? indexOfNode(parent) : QModelIndex();
}

int GlobalMenuTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_contents.size());
    if (parent.column() != 0)
        return 0;
    const DirectoryInfo* node = nodeAt(parent);
    if (!node)
        return 0;
    const std::optional<QList<DirectoryInfoPtr>> children = node->children();
    return children ? int(children->size()) : 0;
}

int GlobalMenuTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// May be true while rowCount() is still 0, which lets a row show its triangle before its children
// are loaded. The leaf state is tested first and overrules everything below it.
bool GlobalMenuTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !m_contents.isEmpty();
    const DirectoryInfo* node = nodeAt(parent);
    if (!node || node->isLeaf())
        return false;
    // A folder knows before it is opened; an add-on node opens only onto what it holds or
    // what its add-on is yet to make.
    if (node->isFinder())
        return true;
    const std::optional<QList<DirectoryInfoPtr>> children = node->children();
    return node->childrenPending() || (children && !children->isEmpty());
}

QVariant GlobalMenuTreeModel::data(const QModelIndex& index, int role) const
{
    const DirectoryInfo* node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return node->displayName();
    case Qt::DecorationRole:
        return node->icon();
    case Qt::FontRole:
        // Every row in one size: the works, events and persons read as rows of the same list
        // (the rows of works and groups are only a little taller).
        return interfaceFont(DirectoryInfo::kDefaultFontSize);
    default:
        return {};
    }
}

// Dragging and dropping are open to every node, while selection depends on the record. Without an
// m_editable callback no name can be edited.
Qt::ItemFlags GlobalMenuTreeModel::flags(const QModelIndex& index) const
{
    const DirectoryInfo* node = nodeAt(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (node->isSelect())
        flags |= Qt::ItemIsSelectable;
    if (m_editable && m_editable(*node))
        flags |= Qt::ItemIsEditable;
    return flags;
}

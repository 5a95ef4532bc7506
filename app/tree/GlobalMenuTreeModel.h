// The tree controller of the navigation tree: presents the top nodes and, below each node, its
// `children` to the outline. An index path is the list of row numbers from the top level down;
// an item is a model index, a node the DirectoryInfo it stands for.
//
// Every structural change goes through this model, so that the outline hears of it: a node's
// children are never replaced behind its back. Expandability follows a node's `isLeaf` alone.
#pragma once

#include "app/tree/DirectoryInfo.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>

#include <functional>

class GlobalMenuTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GlobalMenuTreeModel(QObject* parent = nullptr);

    // The top nodes in display order.
    const QList<DirectoryInfoPtr>& contents() const { return m_contents; }

    DirectoryInfo* nodeAt(const QModelIndex& index) const;
    DirectoryInfoPtr nodePtrAt(const QModelIndex& index) const;
    QModelIndex indexOfNode(const DirectoryInfo* node) const;
    QModelIndex indexAtPath(const QList<int>& path) const;
    static QList<int> indexPathOf(const QModelIndex& index);
    QList<DirectoryInfoPtr> childNodes(const QModelIndex& parent) const;

    // Structural edits. A row beyond the end appends.
    void insertNode(const QModelIndex& parent, int row, const DirectoryInfoPtr& node);
    bool removeNode(const QModelIndex& index);
    // Replaces the children of `node` (which must be in the tree, or be a top node's parent:
    // none). Folder nodes become leaves exactly when the new list is empty.
    void replaceChildren(DirectoryInfo* node, const QList<DirectoryInfoPtr>& children);
    // Moves the top nodes to the top-level position `row` (counted before the move).
    void moveTopNodes(const QList<DirectoryInfoPtr>& nodes, int row);
    // A node's shown values changed.
    void nodeChanged(const DirectoryInfo* node);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Decides which nodes may be edited; none without it.
    void setEditablePredicate(std::function<bool(const DirectoryInfo&)> predicate)
    {
        m_editable = std::move(predicate);
    }

private:
    void adopt(DirectoryInfo* parent, const QList<DirectoryInfoPtr>& list);
    void adoptTree(DirectoryInfo* parent, const QList<DirectoryInfoPtr>& list);
    void forget(const QList<DirectoryInfoPtr>& list);

    QList<DirectoryInfoPtr> m_contents;
    // Where each node in the tree hangs: its parent (null at the top) and its row there.
    QHash<const DirectoryInfo*, DirectoryInfo*> m_parents;
    QHash<const DirectoryInfo*, int> m_rows;
    std::function<bool(const DirectoryInfo&)> m_editable;
};

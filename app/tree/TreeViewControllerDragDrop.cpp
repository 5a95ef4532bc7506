// Drags that end on the navigation tree: its own node drags, which only reorder the top level
// (a group of nodes moves whole and is never split), drops on a row, which the node's handler
// in the host decides, and files from other programs, which become a "FINDER" payload.
#include "app/tree/TreeViewController.h"

#include "app/settings/DiraVudeSettings.h"
#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuPasteboard.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/IGlobalMenuTreeHost.h"

#include <QApplication>
#include <QMimeData>

namespace {

// Turns the char constants used as payload keys and values into QString, reading them as Latin-1,
// so they can be compared with and stored in a QVariantMap.
QString str(const char* text)
{
    return QString::fromLatin1(text);
}

constexpr int kDragOperationNone = 0;
constexpr int kDragOperationMove = 16;

} // namespace

bool TreeViewController::outlineViewWriteItems(const QList<QModelIndex>& items, QMimeData* pasteboard)
{
    // The first item speaks for the whole drag: it must have a node, that node must agree to be
    // dragged, and its group decides below what moves along. An empty list gives no node and ends
    // in the refusal.
    const DirectoryInfo* first = items.isEmpty() ? nullptr : m_model->nodeAt(items.first());
    if (!first || !first->canDrag() || !pasteboard) {
        // A refused drag also forgets the nodes of the drag before it. The validate and accept
        // methods take an empty array to mean that no tree node is being dragged.
        m_dragNodesArray.clear();
        return false;
    }
    // The tree's own type is set without any bytes. What tells a tree drag from others is the
    // source entry of the payload written next, which both validate methods read back.
    pasteboard->setData(GlobalMenuPasteboard::kPasteboardType, QByteArray());
    GlobalMenuPasteboard::writePayload(pasteboard, { { str(GlobalMenuPasteboard::kSource), str(GlobalMenuPasteboard::kSourceGlobalMenu) } });
    // Persistent indexes follow their rows if the model changes before the drop; plain ones could
    // point to a wrong row by then.
    QList<QPersistentModelIndex> dragged;
    if (!first->groupId().isEmpty()) {
        // A group is always dragged whole, in its order on the top level.
        for (const QModelIndex& item : topItems()) {
            if (m_model->nodeAt(item)->groupId() == first->groupId())
                dragged.append(item);
        }
    } else {
        for (const QModelIndex& item : items)
            dragged.append(item);
    }
    m_dragNodesArray = dragged;
    return true;
}

// A childIndex of -1 means the drop is on the row itself, any other value the gap before that
// child. The returned operation is 0 for no drop, 16 for a move, or whatever the host put in.
int TreeViewController::outlineViewValidateDrop(const GlobalMenuDraggingInfo& info, const QModelIndex& proposedItem,
                                                int childIndex, QModelIndex* retargetItem, int* retargetChildIndex)
{
    bool cursor = true;
    // Both retarget outputs start as the proposal, so a validator writes them just when it moves
    // the drop elsewhere. Either pointer may be null.
    if (retargetItem)
        *retargetItem = proposedItem;
    if (retargetChildIndex)
        *retargetChildIndex = childIndex;
    const int operation = childIndex == -1
        ? validateDropToOnItem(info, proposedItem, &cursor)
        : validateDropToNotOnItem(info, proposedItem, childIndex, &cursor, retargetItem, retargetChildIndex);
    // A validator clears the flag when the cursor should stay as it is, for example while a dialog
    // is open.
    if (cursor)
        changeCursor(operation);
    return operation;
}

int TreeViewController::askHostDrag(const GlobalMenuDraggingInfo& info, const QModelIndex& item)
{
    // The host's answer counts only when it returns kStatusOK. If it succeeds without setting an
    // operation, the result is still no drop.
    int operation = kDragOperationNone;
    if (m_host->dragSequence(info, m_model->nodePtrAt(item), &operation) != kStatusOK)
        return kDragOperationNone;
    return operation;
}

int TreeViewController::validateDropToOnItem(const GlobalMenuDraggingInfo& info, const QModelIndex& proposedItem,
                                             bool* changeCursor)
{
    // While a modal dialog is open no row takes a drop, and the cursor is left alone.
    if (QApplication::activeModalWidget()) {
        *changeCursor = false;
        return kDragOperationNone;
    }
    if (!proposedItem.isValid())
        return kDragOperationNone;
    switch (GlobalMenuPasteboard::firstAvailableType(info.pasteboard)) {
    case GlobalMenuPasteboard::AvailableType::Payload: {
        // The payload type can be present and its content still not be readable; such a drag is
        // refused here and does not reach the host.
        const std::optional<QVariantMap> payload = GlobalMenuPasteboard::readPayload(info.pasteboard);
        if (!payload)
            return kDragOperationNone;
        // For a drag of top nodes the cursor is left unchanged although the row refuses it.
        // Otherwise it would turn to the forbidden sign each time the drag crosses a row on its
        // way to a gap.
        if (payload->value(str(GlobalMenuPasteboard::kSource)).toString() == QLatin1String(GlobalMenuPasteboard::kSourceGlobalMenu)) {
            // Tree nodes are never dropped on rows.
            if (!m_dragNodesArray.isEmpty() && GlobalMenuTreeModel::indexPathOf(m_dragNodesArray.first()).size() == 1)
                *changeCursor = false;
            return kDragOperationNone;
        }
        // A view's own thumbnails are not dropped on the node that shows them.
        if (proposedItem == currentItem())
            return kDragOperationNone;
        return askHostDrag(info, proposedItem);
    }
    case GlobalMenuPasteboard::AvailableType::FileNames: {
        const std::unique_ptr<QMimeData> converted = GlobalMenuPasteboard::changeGMenuPboardWithFilenamesPboard(info.pasteboard);
        if (!converted)
            return kDragOperationNone;
        // The host gets a copy of the drag info that points to the converted data. The pointer
        // does not own that data, so the host call has to finish while converted is still in
        // scope.
        GlobalMenuDraggingInfo finder = info;
        finder.pasteboard = converted.get();
        return askHostDrag(finder, proposedItem);
    }
    case GlobalMenuPasteboard::AvailableType::None:
        break;
    }
    return askHostDrag(info, proposedItem);
}

int TreeViewController::validateDropToNotOnItem(const GlobalMenuDraggingInfo& info, const QModelIndex& proposedItem,
                                                int childIndex, bool* changeCursor, QModelIndex* retargetItem,
                                                int* retargetChildIndex)
{
    // Between rows the tree takes nothing but its own drags. Anything else is refused with the
    // cursor unchanged.
    const std::optional<QVariantMap> payload = GlobalMenuPasteboard::readPayload(info.pasteboard);
    if (!payload
        || payload->value(str(GlobalMenuPasteboard::kSource)).toString() != QLatin1String(GlobalMenuPasteboard::kSourceGlobalMenu)) {
        *changeCursor = false;
        return kDragOperationNone;
    }
    // A path of length 1 is a top node. Nodes from deeper levels cannot be reordered.
    if (m_dragNodesArray.isEmpty() || GlobalMenuTreeModel::indexPathOf(m_dragNodesArray.first()).size() != 1)
        return kDragOperationNone;
    int target = childIndex;
    if (proposedItem.isValid()) {
        // Inside an expanded subtree only its very bottom counts, as the place after its top node.
        const QList<int> path = GlobalMenuTreeModel::indexPathOf(proposedItem);
        // Walks down from the top node and demands that each step is the last child of its parent.
        // For the path 2, 1 the node in row 2 must have exactly two children; the drop then
        // becomes top-level gap 3.
        QModelIndex level = m_model->index(path.first(), 0);
        for (qsizetype k = 1; k < path.size(); ++k) {
            if (path.at(k) != m_model->rowCount(level) - 1)
                return kDragOperationNone;
            level = m_model->index(path.at(k), 0, level);
        }
        // An open node counts only at the gap below its last child. A closed one shows no
        // children, so its childIndex does not matter.
        if (m_outline->isExpanded(proposedItem) && childIndex != m_model->rowCount(proposedItem))
            return kDragOperationNone;
        target = path.first() + 1;
        // An invalid parent index stands for the top level. The retarget is written before the
        // checks below, so it may be set even when the answer is no drop.
        if (retargetItem)
            *retargetItem = QModelIndex();
        if (retargetChildIndex)
            *retargetChildIndex = target;
    }
    const QList<DirectoryInfoPtr>& top = contents();
    const int first = int(top.indexOf(m_model->nodePtrAt(m_dragNodesArray.first())));
    const int last = int(top.indexOf(m_model->nodePtrAt(m_dragNodesArray.last())));
    // The gaps directly before and after the dragged nodes would change nothing. With nodes 2 to 3
    // dragged, gaps 2 and 4 are refused.
    if (target == first || target == last + 1)
        return kDragOperationNone;
    // The two ends have a neighbour on one side only, so they cannot split a group. They must be
    // settled before the lookups of target - 1 and target, which need both neighbours to exist.
    if (target == 0 || target == top.size())
        return kDragOperationMove;
    if (target < 0 || target > top.size())
        return kDragOperationNone;
    const QString before = top.at(target - 1)->groupId();
    // With the groups g1, g1, none on top, gap 1 lies between two g1 nodes and is refused, while
    // gap 2 lies between g1 and a node without a group and is a move.
    const QString after = top.at(target)->groupId();
    // A group is never split; two nodes without a group are two groups.
    if (before.isEmpty() || after.isEmpty() || before != after)
        return kDragOperationMove;
    return kDragOperationNone;
}

// Knows the move and the refusal. Any other operation, which a host may return, leaves the cursor
// as it was.
void TreeViewController::changeCursor(int dragOperation)
{
    if (dragOperation == kDragOperationMove)
        m_outline->viewport()->setCursor(Qt::ArrowCursor);
    else if (dragOperation == kDragOperationNone)
        m_outline->viewport()->setCursor(Qt::ForbiddenCursor);
}

bool TreeViewController::outlineViewAcceptDrop(const GlobalMenuDraggingInfo& info, const QModelIndex& item, int childIndex)
{
    // Removes the cursor that changeCursor set on the viewport during the drag.
    m_outline->viewport()->unsetCursor();
    if (childIndex == -1)
        return acceptDropToOnItem(info, item);
    return acceptDropToNotOnItem(item, childIndex);
}

bool TreeViewController::acceptDropToOnItem(const GlobalMenuDraggingInfo& info, const QModelIndex& item)
{
    StatusCode status = kStatusFailure;
    if (GlobalMenuPasteboard::firstAvailableType(info.pasteboard) == GlobalMenuPasteboard::AvailableType::FileNames) {
        // The files are converted again here, because the data made during validation was released
        // when that call returned.
        const std::unique_ptr<QMimeData> converted = GlobalMenuPasteboard::changeGMenuPboardWithFilenamesPboard(info.pasteboard);
        if (!converted)
            return false;
        GlobalMenuDraggingInfo finder = info;
        finder.pasteboard = converted.get();
        status = m_host->dropSequence(finder, m_model->nodePtrAt(item));
    } else {
        status = m_host->dropSequence(info, m_model->nodePtrAt(item));
    }
    if (status != kStatusOK) {
        m_itemAtDropLocation = QPersistentModelIndex();
        return false;
    }
    // Kept for outlineViewDidDrop, which hands the node in this row to the host for file drops and
    // then forgets the row.
    m_itemAtDropLocation = item;
    return true;
}

// The parent index is ignored: validation has already turned a gap inside a subtree into a
// top-level one, so childIndex counts top nodes.
bool TreeViewController::acceptDropToNotOnItem(const QModelIndex&, int childIndex)
{
    m_itemAtDropLocation = QPersistentModelIndex();
    if (m_dragNodesArray.isEmpty())
        return false;
    // The nodes themselves are gathered before the move, since the move changes the rows. An entry
    // that no longer yields a node is left out.
    QList<DirectoryInfoPtr> nodes;
    for (const QPersistentModelIndex& item : m_dragNodesArray) {
        if (const DirectoryInfoPtr node = m_model->nodePtrAt(item))
            nodes.append(node);
    }
    // The old value is put back after the move, rather than true, so a caller that had switched
    // the flag off still finds it off.
    const bool saved = m_bDoSelectionDidChange;
    m_bDoSelectionDidChange = false;
    m_model->moveTopNodes(nodes, childIndex);
    m_bDoSelectionDidChange = saved;
    // The selected node stays selected; only its place changed.
    if (DiraVudeSettings* settings = m_host->diraVudeSettings())
        settings->setSelectionIndexLibrary(GlobalMenuTreeModel::indexPathOf(currentItem()));
    showHideHorizontalScroller();
    return true;
}

// Follows an accepted drop. Files are converted once more and reported to the host with the row
// noted in acceptDropToOnItem; for other drops the host is not called here.
void TreeViewController::outlineViewDidDrop(const GlobalMenuDraggingInfo& info)
{
    if (GlobalMenuPasteboard::firstAvailableType(info.pasteboard) == GlobalMenuPasteboard::AvailableType::FileNames) {
        const std::unique_ptr<QMimeData> converted = GlobalMenuPasteboard::changeGMenuPboardWithFilenamesPboard(info.pasteboard);
        if (!converted)
            return;
        GlobalMenuDraggingInfo finder = info;
        finder.pasteboard = converted.get();
        m_host->didDropSequence(finder, m_model->nodePtrAt(m_itemAtDropLocation));
    }
    m_itemAtDropLocation = QPersistentModelIndex();
}

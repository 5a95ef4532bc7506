// The outline that draws the navigation tree: one column of GMenuTextFieldCell rows on a dark
// background, disclosure triangles drawn from the tree's images (lit while the pointer is on
// them), the selected row filled, the hovered row lit. A click on a triangle (with or without
// Alt) and a double click on a row open or close that item alone; Left and Right do so from
// the keyboard. Names are edited in place, a menu never opens while a row is edited, rows are
// dragged (translucent while the drag lasts) and drags from anywhere may end on a row or
// between rows. Every decision is the tree container's (TreeViewController).
#pragma once

#include "app/tree/GlobalMenuDraggingInfo.h"

#include <QFont>
#include <QHash>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <memory>
#include <utility>
#include <vector>

class DirectoryInfo;
class QMimeData;
class TreeViewController;

class GlobalMenuOutlineView : public QTreeView {
    Q_OBJECT
public:
    // The keys of the tree's folder commands (copy, paste, delete, rename).
    static bool isFolderCommandKey(const QKeyEvent* event);
    static constexpr double kDragImgEdgeWidthMargin = 8.0;
    static constexpr double kDragImgFrameRadius = 2.0;
    static constexpr double kDragImgFrameLineWidth = 1.0;
    static constexpr double kDragImgFrameColorAlpha = 0.75;
    static constexpr double kDragImgBackColorAlpha = 0.75;
    // How much of the selected name, in characters, the tree brings in sideways while it
    // follows the selection at the start: a few, so that the tree opens at its left edge
    // whenever they are in sight there.
    static constexpr int kFollowedNameLetters = 4;

    explicit GlobalMenuOutlineView(TreeViewController* controller, QWidget* parent = nullptr);
    ~GlobalMenuOutlineView() override;

    TreeViewController* oTreeViewController() const { return m_controller; }

    // The name when the current edit began, and the row being edited.
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name);
    int clickedRowEdit() const { return m_clickedRowEdit; }
    QModelIndex editedIndex() const { return m_editedIndex; }
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // The row the context menu was opened on; -1 when none.
    int clickedRow() const { return m_clickedRow; }
    bool isShowMenu() const { return m_isShowMenu; }
    void setShowMenu(bool shown) { m_isShowMenu = shown; }
    bool isMouseDragged() const { return m_isMouseDragged; }
    // The row under the pointer; invalid when none.
    QPersistentModelIndex hoverIndex() const { return m_hoverIndex; }
    // The row under the pointer stops being drawn as hovered (it was just selected).
    void dropHover();

    // Expanding and collapsing one item (not its descendants), with the container told before
    // and after.
    void expandItem(const QModelIndex& item);
    void collapseItem(const QModelIndex& item);
    void toggleItem(const QModelIndex& item);
    // The triangle's rectangle of a row (viewport coordinates); empty when it has none.
    QRect disclosureRect(const QModelIndex& item) const;

    // Starts editing the name of the row (nothing while a menu is open).
    void editColumn(const QModelIndex& item);
    // Ends an edit under way, taking what was typed.
    void endEditing();
    void setOpaque(bool opaque, const QList<QPersistentModelIndex>& items);
    void showHideHorizontalScroller();
    // Scrolls the selected row into sight.
    void scrollSelectRowToVisible(ScrollHint hint = EnsureVisible);
    // Scrolls the row into sight: up or down as asked, sideways as little as shows its icon and
    // its name (a name wider than the tree as far as the tree is wide), its triangle too when
    // there is room. Every scroll to a row, the outline's own ones included, comes here.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // How far the tree is scrolled sideways, as last set by the program or the user: the
    // scroller may stand short of it while the column is too narrow to scroll that far, and
    // goes back to it once the column allows.
    int sideways() const { return m_sideways; }
    void setSideways(int x);
    // Keeps the selected row in sight while the tree fills and the window takes its size,
    // until the user scrolls, clicks or types in the tree; the row stands in the middle.
    void followSelection();
    // Keeps the keyboard after an edit.
    void mainWindowDidEndEditing();
    // A double click at a point of the window: opens or closes the row's folder.
    void doubleActionWithLocation(const QPoint& viewportPoint);
    // The image of a drag of `items`: the first row's icon and name on a rounded plate.
    QPixmap dragImageForRows(const QList<QModelIndex>& items) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    struct DropTarget {
        QPersistentModelIndex item;
        int childIndex = -1;
        int operation = 0;
        bool valid = false;
    };

    void updateHover(const QPoint& viewportPoint);
    // The least move sideways from `from` that shows `need` points of the row's name (or its
    // field) after its start, its icon when `withIcon`, and its triangle when there is room.
    int sidewaysShowing(const QModelIndex& item, int from, int need, bool withIcon) const;
    GlobalMenuDraggingInfo draggingInfo(const QDropEvent* event);
    DropTarget proposeDrop(const QPoint& viewportPoint) const;
    DropTarget validate(QDropEvent* event);
    int insertionY(const QModelIndex& parent, int childIndex) const;

    TreeViewController* m_controller;
    QString m_displayName;
    int m_clickedRowEdit = -1;
    QPersistentModelIndex m_editedIndex;
    int m_clickedRow = -1;
    bool m_isShowMenu = false;
    bool m_isMouseDragged = false;
    bool m_isFirstResponder = false;
    QPersistentModelIndex m_hoverIndex;
    QPersistentModelIndex m_hoverTriangle;
    QPersistentModelIndex m_pressIndex;
    std::shared_ptr<DirectoryInfo> m_pressLastNode;
    bool m_pressHandled = false;
    bool m_followSelection = false;
    bool m_following = false;
    int m_sideways = 0;
    // The scroller moves for the layout, not by anyone's wish: `m_sideways` stays.
    bool m_placing = false;
    DropTarget m_dropTarget;
    // What a drag from another program shows the tree: only its files.
    std::shared_ptr<QMimeData> m_foreignPasteboard;
    // The width of each name as measured in each font: the column's width is asked after
    // every expansion and selection, over all shown rows, and shaping a name is slow.
    std::vector<std::pair<QFont, QHash<QString, double>>> m_nameWidths;
    qsizetype m_nameWidthCount = 0;
};

// The cell that draws every row of the navigation tree and edits a node's name in place: the
// node's icon (its pointer-over icon while the row is hovered, or selected and not hovered),
// the name in the normal, pointer-over or selected text colour, both at half opacity for rows
// below a dragged node, a name running past the tree's edge ending in an ellipsis there; a
// fixed-width editing field with the tree's editing colours whose
// text passes the node's name filter.
#pragma once

#include <QRectF>
#include <QStyledItemDelegate>

class DirectoryInfo;
class GlobalMenuOutlineView;
class TreeViewController;

class GMenuTextFieldCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr double kNodeIconSize = 16.0;
    static constexpr double kColumnWidthMargin = 5.0;
    // The name field's width when the tree is wider than its threshold.
    static constexpr int kFieldWidth = 134;
    static constexpr double kDragNodeColorAlpha = 0.5;

    GMenuTextFieldCell(TreeViewController* controller, GlobalMenuOutlineView* outline);

    // The icon and text rectangles of a row's frame.
    static void divideCellFrame(const QRectF& frame, bool hasImage, QRectF* imageRect, QRectF* textRect);
    // The editing field and its background (the field grown by its border).
    QRectF calcSelectFrameRect(const QRectF& frame, bool hasImage) const;
    static QRectF calcDrawBackGroundRect(const QRectF& field);
    // The name as a row draws it with its text starting at `textLeft` (viewport coordinates):
    // whole, or cut with an ellipsis at the tree's right edge.
    QString shownName(const QString& name, const QFont& font, double textLeft) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TreeViewController* m_controller;
    GlobalMenuOutlineView* m_outline;
};

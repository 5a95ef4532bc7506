// The cell that draws every row of the navigation tree and edits a node's name in place: the
// node's icon (its pointer-over icon while the row is hovered, or selected and not hovered),
// the name in the normal, pointer-over or selected text colour, both at half opacity for rows
// below a dragged node, a name running past the tree's edge cut in its middle so that it still
// reads apart from its siblings' names; a fixed-width editing field with the tree's editing
// colours whose text passes the node's name filter.
#pragma once

#include <QHash>
#include <QRectF>
#include <QStyledItemDelegate>

#include <utility>

class DirectoryInfo;
class QFontMetricsF;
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
    // What a row draws of its name, and where (viewport coordinates, as wide as the drawn text):
    // the whole name, or, when it runs past the tree's right edge, the name cut in its middle
    // with an ellipsis, keeping where it differs from its siblings' names.
    struct DrawnName {
        QString text;
        QRectF rect;
    };
    DrawnName drawnName(const QModelIndex& index, const QRectF& frame) const;
    DrawnName drawnName(const QModelIndex& index) const;
    // The same for whoever looks at the tree from outside (the journeys' probe).
    Q_INVOKABLE QString shownText(const QModelIndex& index) const { return drawnName(index).text; }
    Q_INVOKABLE QRectF shownRect(const QModelIndex& index) const { return drawnName(index).rect; }
    // `name` cut to `room` with an ellipsis: its first `head` characters kept when they fit (where
    // it stops sharing its start with a sibling), else its last `tail` (where it stops sharing
    // its end), the rest shared between both ends.
    static QString elidedName(const QString& name, const QFontMetricsF& metrics, double room, int head, int tail);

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
    // How many characters the name shares at its start and at its end with the sibling that
    // shares most; measured once for all the children of a folder, until the rows change.
    std::pair<int, int> sharedWithSiblings(const QModelIndex& index) const;

    TreeViewController* m_controller;
    GlobalMenuOutlineView* m_outline;
    mutable QHash<QPersistentModelIndex, QHash<QString, std::pair<int, int>>> m_shared;
};

// The controller of one grid cell. A prototype lives in the collection view and every object
// gets its own copy. Cells are painted, not widgets: the controller says where its parts lie
// inside the cell (the clickable part, an optional second one, the part pictured when
// dragging), recolours its text with the cell state, paints the cell and offers hooks that
// subclasses override.
#pragma once

#include "controls/collection/GXCollectionViewItemObject.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QSizeF>

#include <memory>
#include <optional>

class GXCollectionView;
class QPainter;

class GXCollectionViewItem : public IGXCollectionViewItemObjectObserver {
public:
    explicit GXCollectionViewItem(const QSizeF& viewSize = QSizeF(100, 100));
    ~GXCollectionViewItem() override;
    GXCollectionViewItem(const GXCollectionViewItem&) = delete;
    GXCollectionViewItem& operator=(const GXCollectionViewItem&) = delete;

    // A new controller of the same class with the same cell description and no object; it
    // lays out its own cell. Subclasses answer an instance of their own class.
    virtual std::unique_ptr<GXCollectionViewItem> copy() const;

    GXCollectionViewItemObjectPtr representedObject() const { return m_representedObject; }
    void setRepresentedObject(GXCollectionViewItemObjectPtr object);

    // The cell ("the item view"): its size as described, its frame in its row, whether it
    // is loaded (first asked for) and whether it sits in a row.
    QSizeF viewSize() const { return m_viewSize; }
    // The size the cell takes when asked for `size`; a cell that keeps proportions or a
    // minimum answers its own.
    virtual QSizeF fittedViewSize(const QSizeF& size) const { return size; }
    void setViewSize(const QSizeF& size);
    QRectF viewFrame() const { return QRectF(m_viewOrigin, m_viewSize); }
    void setViewOrigin(const QPointF& origin);
    bool isViewLoaded() const { return m_viewLoaded; }
    // Loads the cell on first use (awakeFromNib runs then).
    void loadView();
    const void* superview() const { return m_superview; }
    void setSuperview(const void* row);

    // Where the parts lie in the cell, for a cell of `size`.
    virtual QRectF selectableViewFrame(const QSizeF& size) const;
    // None: the part is not there.
    virtual std::optional<QRectF> selectableView2Frame(const QSizeF& size) const;
    virtual std::optional<QRectF> dragImageViewFrame(const QSizeF& size) const;
    virtual bool isSelectableViewHidden() const { return false; }
    virtual bool isSelectableView2Hidden() const { return false; }

    // The opacity of the part that is dimmed while dragging.
    double dragImageAlpha() const { return m_dragImageAlpha; }
    void setDragImageAlpha(double alpha) { m_dragImageAlpha = alpha; }

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }

    // Paints the cell with its origin at (0, 0).
    virtual void paint(QPainter* painter, GXCollectionView* view);
    // What the pointer resting on the cell shows (a name cut to fit, whole); none by default.
    virtual QString toolTipText() const { return {}; }

    virtual void awakeFromNib();
    // Recomputes the frames of the represented object.
    void frameDidChange();
    // False: the view keeps the controller when its row leaves the screen.
    virtual bool canUnload() const { return false; }
    void updateTextColor();

    // Hooks.
    virtual void collectionViewItemDidAddSubview(GXCollectionView*) {}
    virtual void collectionViewItemDidColorTypeChange(GXCollectionView*) { updateTextColor(); }
    virtual void collectionViewItemLoad(GXCollectionView*) {}
    virtual void collectionViewItemUnload(GXCollectionView*) {}
    virtual void collectionViewItemWillRemoveFromSuperview(GXCollectionView*) {}

    void itemObjectFlagsDidChange(GXCollectionViewItemObject* object) override;

private:
    GXCollectionViewItemObjectPtr m_representedObject;
    bool m_hasObserver = false;
    QSizeF m_viewSize;
    QPointF m_viewOrigin;
    bool m_viewLoaded = false;
    const void* m_superview = nullptr;
    double m_dragImageAlpha = 1.0;
    QColor m_textColor;
};

// One realised stack row of a thumbnail grid: the cells of a grid row (a grid column when
// stacking horizontally) that are on screen. It is painted by its collection view; it only
// records where it lies and which cells it holds.
#pragma once

#include "controls/stack/GXStackViewElement.h"

#include <QSizeF>

#include <vector>

class GXCollectionViewItem;

class GXCollectionRowView : public GXStackViewElement {
public:
    bool hasSuperview() const override { return m_inStack; }
    void addToStack(GXStackViewBase*) override { m_inStack = true; }
    void removeFromStack() override { m_inStack = false; }
    QPointF origin() const override { return m_origin; }
    void setOrigin(const QPointF& origin) override { m_origin = origin; }
    QRectF frame() const override { return QRectF(m_origin, m_size); }
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size) { m_size = size; }

    // The cells whose views are in this row, in placing order.
    std::vector<GXCollectionViewItem*>& itemViews() { return m_itemViews; }
    const std::vector<GXCollectionViewItem*>& itemViews() const { return m_itemViews; }

private:
    bool m_inStack = false;
    QPointF m_origin;
    QSizeF m_size;
    std::vector<GXCollectionViewItem*> m_itemViews;
};

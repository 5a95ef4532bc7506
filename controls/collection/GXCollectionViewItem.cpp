/*
 * Ties one painted cell to the object it shows. The object reports flag changes to the cell, which
 * picks its text colour again, and the cell writes its computed part frames back into the object
 * whenever its size or origin changes. Both directions wait for a state: observing starts once the
 * view is loaded, and frames are pushed only while a superview is set. The base class treats the
 * whole cell as clickable and paints nothing.
 */
#include "controls/collection/GXCollectionViewItem.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXCollectionColors.h"

GXCollectionViewItem::GXCollectionViewItem(const QSizeF& viewSize)
    : m_viewSize(viewSize)
{
}

GXCollectionViewItem::~GXCollectionViewItem()
{
    // The object is shared and may outlive this controller, while its observer list holds raw
    // pointers, so the registration has to end here.
    if (m_hasObserver && m_representedObject)
        m_representedObject->removeObserver(this);
}

std::unique_ptr<GXCollectionViewItem> GXCollectionViewItem::copy() const
{
    return std::make_unique<GXCollectionViewItem>(m_viewSize);
}

void GXCollectionViewItem::setRepresentedObject(GXCollectionViewItemObjectPtr object)
{
    // The old object must be unregistered while the pointer to it is still held; after the
    // assignment below it could no longer be reached.
    if (m_hasObserver && m_representedObject) {
        m_representedObject->removeObserver(this);
        m_hasObserver = false;
    }
    m_representedObject = std::move(object);
    // Before loading, the object is only stored; awakeFromNib registers the observer later. Null
    // is allowed and leaves the cell without an object.
    if (m_viewLoaded && m_representedObject) {
        m_representedObject->addObserver(this);
        m_hasObserver = true;
    }
}

void GXCollectionViewItem::setViewSize(const QSizeF& size)
{
    const QSizeF fitted = fittedViewSize(size);
    if (fitted == m_viewSize)
        return;
    m_viewSize = fitted;
    frameDidChange();
}

void GXCollectionViewItem::setViewOrigin(const QPointF& origin)
{
    if (origin == m_viewOrigin)
        return;
    m_viewOrigin = origin;
    frameDidChange();
}

void GXCollectionViewItem::loadView()
{
    if (m_viewLoaded)
        return;
    // Set before awakeFromNib runs, so a nested loadView call from an override returns at once.
    m_viewLoaded = true;
    awakeFromNib();
}

void GXCollectionViewItem::setSuperview(const void* row)
{
    m_superview = row;
}

QRectF GXCollectionViewItem::selectableViewFrame(const QSizeF& size) const
{
    return QRectF(QPointF(0, 0), size);
}

std::optional<QRectF> GXCollectionViewItem::selectableView2Frame(const QSizeF&) const
{
    return std::nullopt;
}

std::optional<QRectF> GXCollectionViewItem::dragImageViewFrame(const QSizeF&) const
{
    return std::nullopt;
}

void GXCollectionViewItem::paint(QPainter*, GXCollectionView*) {}

void GXCollectionViewItem::awakeFromNib()
{
    if (m_representedObject && !m_hasObserver) {
        m_representedObject->addObserver(this);
        m_hasObserver = true;
    }
    frameDidChange();
    updateTextColor();
}

void GXCollectionViewItem::frameDidChange()
{
    if (!m_representedObject || !m_superview)
        return;
    m_representedObject->setSelectableFrameInView(selectableViewFrame(m_viewSize));
    // An absent part is skipped rather than cleared: the object keeps whatever frame it was last
    // given.
    if (auto second = selectableView2Frame(m_viewSize))
        m_representedObject->setSelectableFrameInView2(*second);
    if (auto drag = dragImageViewFrame(m_viewSize))
        m_representedObject->setDragImageFrameInView(*drag);
    m_representedObject->setLastFrame(viewFrame());
}

void GXCollectionViewItem::updateTextColor()
{
    if (!m_representedObject)
        return;
    GXCollectionView* view = m_representedObject->collectionView();
    if (!view)
        return;
    const quint32 type = view->colorType();
    // Type 1 uses Type0, types 2 and 3 share Type1, and other values leave the current text colour
    // as it is.
    const GXCollectionColors::FontTable table = type == 1 ? GXCollectionColors::FontTable::Type0
        : (type == 2 || type == 3)                        ? GXCollectionColors::FontTable::Type1
                                                          : GXCollectionColors::FontTable::None;
    if (table == GXCollectionColors::FontTable::None)
        return;
    // Mouse-over wins over selection, so a selected cell under the pointer takes the mouse-over
    // colour.
    if (m_representedObject->mouseOver())
        setTextColor(GXCollectionColors::mouseOverFontColor(table));
    else if (m_representedObject->selected())
        setTextColor(GXCollectionColors::selectFontColor(table));
    else
        setTextColor(GXCollectionColors::normalFontColor(table));
}

void GXCollectionViewItem::itemObjectFlagsDidChange(GXCollectionViewItemObject*)
{
    updateTextColor();
}

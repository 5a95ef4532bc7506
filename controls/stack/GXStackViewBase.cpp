/*
 * Places the views of a scrolling stack: it sizes the document, keeps the views that are on screen
 * or selected in the content and moves them to their origins. Subclasses supply the geometry
 * through visibleViewIndexes, viewAtIndex, viewOriginAtIndex and heightOfFrame. Scrolling,
 * resizing and a changed frame size all lead to arrangeObjects, and the flags m_arranging,
 * m_settingFrame and m_scrolling keep these from setting each other off in a circle. The selection
 * layer calls back at the start, during and at the end of a band, and the selection kept here also
 * decides which views stay in the content.
 */
#include "controls/stack/GXStackViewBase.h"

#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXMenuAppearance.h"
#include "controls/collection/GXCollectionColors.h"
#include "controls/hud/GXHUDScroller.h"
#include "controls/stack/GXSelectionViewLayer.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

GXStackViewBase::GXStackViewBase(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Qt no longer clears the viewport before painting, so paintEvent has to fill the whole
    // exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    // The library's own scrollers in place of the platform's light ones.
    setVerticalScrollBar(new GXHUDScroller(Qt::Vertical, this));
    // Replacing a scroll bar deletes the old one, so steps and other settings must be made after
    // this.
    setHorizontalScrollBar(new GXHUDScroller(Qt::Horizontal, this));
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    m_layer = new GXSelectionViewLayer(this);
    m_layer->show();
    m_layer->raise();
}

GXStackViewBase::~GXStackViewBase() = default;

// Only stores the direction; the views move with the next arrangement.
void GXStackViewBase::setVerticalStack(bool vertical)
{
    m_verticalStack = vertical;
}

void GXStackViewBase::setAcceptsSelectionLayer(bool accepts)
{
    m_acceptsSelectionLayer = accepts;
    if (accepts) {
        m_layer->show();
        m_layer->raise();
    } else {
        m_layer->hide();
    }
}

void GXStackViewBase::setEmptyMessage(const QString& message)
{
    m_emptyMessage = message;
    viewport()->update();
}

void GXStackViewBase::setColorType(quint32 type)
{
    m_colorType = type;
    viewport()->update();
}

// --- Document geometry ------------------------------------------------------------------------

QPointF GXStackViewBase::documentOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Clipped to the document, so it is empty as long as no frame size has been set, even if the
// viewport has an extent.
QRectF GXStackViewBase::visibleRect() const
{
    const QRectF viewportRect(documentOffset(), QSizeF(viewport()->size()));
    return viewportRect.intersected(QRectF(QPointF(0, 0), m_frameSize));
}

QPointF GXStackViewBase::documentPointFromViewport(const QPointF& point) const
{
    return point + documentOffset();
}

QPointF GXStackViewBase::viewportPointFromDocument(const QPointF& point) const
{
    return point - documentOffset();
}

// Rounds to whole pixels, and the scroll bars hold the values within their ranges. A changed value
// comes back through scrollContentsBy and can start an arrangement.
void GXStackViewBase::scrollPoint(const QPointF& point)
{
    horizontalScrollBar()->setValue(int(std::lround(point.x())));
    verticalScrollBar()->setValue(int(std::lround(point.y())));
}

// Scrolls no further than needed. The top is checked after the bottom and against the moved
// origin, so it wins for a rectangle taller than the view: with 100 visible from 0, a rectangle
// from 150 to 300 first asks for 200 and then settles on 150. The same holds for left and right.
void GXStackViewBase::scrollRectToVisible(const QRectF& rect)
{
    const QRectF visible(documentOffset(), QSizeF(viewport()->size()));
    QPointF origin = visible.topLeft();
    if (rect.bottom() > visible.bottom())
        origin.setY(rect.bottom() - visible.height());
    if (rect.top() < origin.y())
        origin.setY(rect.top());
    if (rect.right() > visible.right())
        origin.setX(rect.right() - visible.width());
    if (rect.left() < origin.x())
        origin.setX(rect.left());
    scrollPoint(origin);
}

bool GXStackViewBase::hasWindow() const
{
    return isVisible();
}

void GXStackViewBase::setFrameSize(const QSizeF& size)
{
    if (size == m_frameSize)
        return;
    m_frameSize = size;
    // A smaller range can push the scroll bar's value back, which arrives in scrollContentsBy. The
    // flag keeps that from arranging while just one of the two bars is set up.
    m_settingFrame = true;
    const QSize view = viewport()->size();
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setPageStep(view.width());
    // The last position shows the end of the document: a height of 500.2 in a view of 200 gives
    // 501 - 200 = 301. Content that fits gives 0.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(size.height())) - view.height()));
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(size.width())) - view.width()));
    m_settingFrame = false;
    frameDidChange();
}

// --- Arrangement ------------------------------------------------------------------------------

void GXStackViewBase::frameDidChange()
{
    if (!m_arranging)
        arrangeObjects();
}

void GXStackViewBase::clipViewBoundsDidChange()
{
    if (!hasWindow())
        return;
    // Tells arrangeObjects to leave the scroll position alone; otherwise it would pull the content
    // back to the old top view and undo the user's scrolling.
    m_scrolling = true;
    arrangeObjects();
    m_scrolling = false;
}

// Arranges everything and holds the content still around the view that was on top. Calls made
// while it runs return at once, which matters because its own scrolling and frame changes lead
// back here.
void GXStackViewBase::arrangeObjects()
{
    if (m_arranging)
        return;
    m_arranging = true;

    double p = 0;
    if (m_lastTopView && !m_visibleIndexes.empty()) {
        // With relative scrolling, p is how far the offset lies past the start of the top view,
        // otherwise the offset itself. Top view at 240 and offset 250 give 10; if entries put in
        // above move the view to 288, the stack scrolls to 298 and the same content stays in
        // place.
        p = m_verticalStack ? documentOffset().y() : documentOffset().x();
        if (m_acceptsRelativeScroll)
            p -= m_verticalStack ? m_lastTopView->origin().y() : m_lastTopView->origin().x();
    }
    // The first pass may make widgets whose real extents replace estimates, which moves origins
    // and frame; the second one works with those corrected numbers.
    for (int pass = 0; pass < 2; ++pass) {
        updateFrameSize();
        virtualizingSubviews();
        if (m_lastTopView && !m_scrolling) {
            const qint32 index = indexOfView(m_lastTopView);
            if (index != -1) {
                const double to = m_acceptsRelativeScroll ? viewOriginAtIndex(index) + p : p;
                scrollPoint(m_verticalStack ? QPointF(0, to) : QPointF(to, 0));
            }
        }
    }
    // Becomes the anchor of the next arrangement. A subclass that destroys this view must reset
    // the pointer before then.
    m_lastTopView = m_visibleIndexes.empty() ? nullptr : viewAtIndex(*m_visibleIndexes.begin());

    // During a band, the point where the mouse went down is tied to the entry it hit, so it moves
    // along when entries before it change their extent. An index of -1 means there is no such
    // entry, and the point stays.
    if (m_acceptsSelectionLayer && m_layer->dragging() && m_selectionStartItemIndex != -1) {
        QPointF down = m_layer->mouseDownLocation();
        const double start = viewOriginAtIndex(m_selectionStartItemIndex) + m_selectionStartLocationInItemView.y();
        if (m_verticalStack)
            down.setY(start);
        else
            down.setX(start);
        m_layer->setMouseDownLocation(down);
        // The band follows its start item while the content moves.
        QPointer<GXSelectionViewLayer> layer = m_layer;
        // Runs after the current event, when m_arranging is off again and the drag may scroll and
        // arrange. With `this` as context the call is dropped if the stack is gone, and the
        // guarded pointer covers the layer.
        QTimer::singleShot(0, this, [this, layer] {
            if (!layer || !layer->dragging())
                return;
            GXMouseEvent event = layer->lastEvent();
            event.type = GXMouseEvent::Dragged;
            event.globalLocation = QCursor::pos();
            // The mouse may not have moved although the content did, so the locations are taken
            // from the cursor and the present offset and not from the last event.
            event.viewportLocation = viewport()->mapFromGlobal(QCursor::pos());
            event.location = documentPointFromViewport(event.viewportLocation);
            event.modifiers = Qt::NoModifier;
            event.clickCount = 1;
            layer->mouseDragged(event);
        });
    }
    m_arranging = false;
}

void GXStackViewBase::updateFrameSize()
{
    const QSizeF available(viewport()->size());
    QSizeF size = m_verticalStack ? QSizeF(available.width(), heightOfFrame())
                                  : QSizeF(heightOfFrame(), available.height());
    // The document is never smaller than the viewport, so short content leaves nothing to scroll.
    size = size.expandedTo(available);
    setFrameSize(size);
}

// Brings the content in line with what is visible. Selected views stay in even out of sight: with
// {1, 2, 3} in the content, {3, 4} visible and 1 selected, view 2 goes, 4 is added and {1, 3, 4}
// remain. A view already there is only moved, and only if its origin differs.
void GXStackViewBase::virtualizingSubviews()
{
    const QRectF r = hasWindow() ? visibleRect() : QRectF();
    const GXIndexSet v = visibleViewIndexes(r);
    for (qint32 index : m_subviewIndexes) {
        if (v.count(index) || m_selectedViewIndexes.count(index))
            continue;
        if (GXStackViewElement* view = viewAtIndex(index)) {
            stackViewWillRemoveSubview(view);
            view->removeFromStack();
        }
    }
    GXIndexSet k = v;
    k.insert(m_selectedViewIndexes.begin(), m_selectedViewIndexes.end());
    for (qint32 index : k) {
        GXStackViewElement* view = viewAtIndex(index);
        if (!view)
            continue;
        stackViewWillAddSubview(view);
        if (!view->hasSuperview()) {
            view->addToStack(this);
            stackViewDidAddSubview(view);
        }
        const double origin = viewOriginAtIndex(index);
        const QPointF to = m_verticalStack ? QPointF(0, origin) : QPointF(origin, 0);
        if (view->origin() != to)
            view->setOrigin(to);
        m_visibleIndexes.insert(index);
        stackViewDidVirtualizingSubview(view);
    }
    // The loop merely added to the visible set, selected views included; this cuts it down to
    // those really on screen.
    m_visibleIndexes = v;
    m_subviewIndexes = k;
    if (m_acceptsSelectionLayer)
        m_layer->raise();
    viewport()->update();
}

// The index is looked up before anything changes, because the lookup needs the entry still in
// place. A view that is not in the stack is ignored.
void GXStackViewBase::removeSubview(GXStackViewElement* view)
{
    const qint32 index = indexOfView(view);
    if (index == -1)
        return;
    removeSubviewIndex(index);
    // The object that took the press may belong to the view going out, so it is to get no more
    // drags.
    m_layer->setMouseDownResponder(nullptr);
    view->removeFromStack();
}

// Takes one entry out of the three sets and moves the later ones down: {2, 3, 4} without 3 becomes
// {2, 3}. It touches no view, and a subclass must renumber sets of its own.
void GXStackViewBase::removeSubviewIndex(qint32 index)
{
    auto shift = [index](GXIndexSet& set) {
        GXIndexSet out;
        for (qint32 i : set) {
            if (i == index)
                continue;
            out.insert(i > index ? i - 1 : i);
        }
        set = std::move(out);
    };
    shift(m_visibleIndexes);
    shift(m_subviewIndexes);
    shift(m_selectedViewIndexes);
    // Losing the start item leaves -1, and arrangeObjects then stops moving the band's start.
    if (m_selectionStartItemIndex == index)
        m_selectionStartItemIndex = -1;
    else if (m_selectionStartItemIndex > index)
        --m_selectionStartItemIndex;
}

// Asks for a rectangle of one by one at the point and takes the first entry found, or -1 when
// there is none.
qint32 GXStackViewBase::indexOfPoint(const QPointF& point)
{
    const GXIndexSet set = visibleViewIndexes(QRectF(point, QSizeF(1, 1)));
    return set.empty() ? -1 : *set.begin();
}

bool GXStackViewBase::isSelection() const
{
    return m_layer->selection();
}

void GXStackViewBase::setSelectionFrameDisplayed(bool displayed)
{
    if (m_acceptsSelectionLayer)
        m_layer->setSelectionFrameDisplayed(displayed);
}

// Both flags are ignored here: the entry's start goes to the start of the view as far as the range
// allows. The scroll is repeated because the arrangement set off by the first one may have changed
// the range.
void GXStackViewBase::scrollAt(qint32 index, bool, bool)
{
    const double origin = viewOriginAtIndex(index);
    for (int i = 0; i < 2; ++i)
        scrollPoint(m_verticalStack ? QPointF(0, origin) : QPointF(origin, 0));
}

// A stack without a focus policy leaves the focus where it is.
void GXStackViewBase::mouseDown(const GXMouseEvent&)
{
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
}

// --- Selection layer callbacks -------------------------------------------------------------------

std::optional<bool> GXStackViewBase::selectionViewLayerWillMouseDrag(GXSelectionViewLayer*, const GXMouseEvent& event)
{
    m_selectedViewIndexes.clear();
    const GXIndexSet under = visibleViewIndexes(QRectF(event.location, QSizeF(1, 1)));
    if (!under.empty()) {
        const qint32 index = *under.begin();
        m_selectedViewIndexes.insert(index);
        m_selectionStartItemIndex = index;
        const double origin = viewOriginAtIndex(index);
        // The y part holds the distance along the stack in both directions, the x part the one
        // across, which is why arrangeObjects adds y() without asking. In a horizontal stack, a
        // press at x 130 on an entry starting at 100 stores 30 in y.
        if (m_verticalStack)
            m_selectionStartLocationInItemView = QPointF(event.location.x(), event.location.y() - origin);
        else
            m_selectionStartLocationInItemView = QPointF(event.location.y(), event.location.x() - origin);
    }
    return true;
}

// The selection is replaced as a whole, so entries drop out when the band shrinks.
void GXStackViewBase::selectionViewLayerInMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent&)
{
    m_selectedViewIndexes = visibleViewIndexes(layer->selectionRect());
}

// With the selection emptied, the next arrangement may take out views that were kept only because
// they were selected.
void GXStackViewBase::selectionViewLayerDidMouseDrag(GXSelectionViewLayer*, const GXMouseEvent&)
{
    m_selectionStartLocationInItemView = QPointF();
    m_selectionStartItemIndex = -1;
    m_selectedViewIndexes.clear();
}

void GXStackViewBase::popUpMenu(QMenu* menu, const QPoint& globalLocation)
{
    if (!menu)
        return;
    GXMenuAppearance::apply(menu);
    // popup() returns at once while the menu is still open, so the menu has to outlive the
    // caller's scope.
    menu->popup(globalLocation);
}

// --- Drawing ------------------------------------------------------------------------------------

void GXStackViewBase::drawContent(QPainter*, const QRectF&) {}

// Draws in viewport coordinates, so the message stays centred and does not scroll.
void GXStackViewBase::drawEmptyMessage(QPainter* painter)
{
    if (!m_visibleIndexes.empty() || m_emptyMessage.isEmpty())
        return;
    const QFont font = interfaceFont(15);
    const GXCollectionColors::FontTable table = m_colorType == 1 ? GXCollectionColors::FontTable::Type0
                                                                 : GXCollectionColors::FontTable::Type1;
    const QSize bounds = viewport()->size();
    // The height of 100000 leaves room for any number of lines; only the width makes the text
    // wrap. Font and flags must match the drawing below, or the centring would be off.
    const QRect measured = QFontMetrics(font).boundingRect(QRect(0, 0, bounds.width(), 100000),
                                                           Qt::AlignHCenter | Qt::TextWordWrap, m_emptyMessage);
    const int h = measured.height();
    painter->setFont(font);
    painter->setPen(GXCollectionColors::normalFontColor(table));
    // A text 41 high in a view of 300 starts at 129.5, cut to 129.
    painter->drawText(QRect(0, int(std::floor((bounds.height() - h) * 0.5)), bounds.width(), h),
                      Qt::AlignHCenter | Qt::TextWordWrap, m_emptyMessage);
}

void GXStackViewBase::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), GXCollectionColors::windowBaseColor());
    const QPointF offset = documentOffset();
    painter.save();
    // Shifts the painter so that drawContent works in document coordinates; the restore afterwards
    // brings the empty message back to the viewport's.
    painter.translate(-offset);
    drawContent(&painter, QRectF(event->rect()).translated(offset));
    painter.restore();
    drawEmptyMessage(&painter);
    // The ring that shows where the keys go is the window's own (common/ui/FocusRing): drawn
    // on the viewport it would miss the side under the scroller.
}

void GXStackViewBase::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void GXStackViewBase::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void GXStackViewBase::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The layer takes its new size before the arrangement, which may use it for a band in
    // progress.
    m_layer->targetFrameDidChange();
    frameDidChange();
}

// The distances are not used, as the offset is read from the scroll bars, which already hold the
// new values. The views in the content hear of the scroll before the arrangement decides which of
// them stay.
void GXStackViewBase::scrollContentsBy(int, int)
{
    for (qint32 index : m_subviewIndexes) {
        if (GXStackViewElement* view = viewAtIndex(index))
            view->stackDidScroll();
    }
    viewport()->update();
    // The band moves with the content; without one the overlay shows nothing.
    if (m_layer->selection())
        m_layer->update();
    // In both cases the change comes from the stack's own work, which sees to the arrangement
    // itself.
    if (!m_settingFrame && !m_arranging)
        clipViewBoundsDidChange();
}

// While hidden, the stack worked with an empty visible area, so the views really on screen are
// brought in now.
void GXStackViewBase::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    virtualizingSubviews();
}

bool GXStackViewBase::viewportEvent(QEvent* event)
{
    return QAbstractScrollArea::viewportEvent(event);
}

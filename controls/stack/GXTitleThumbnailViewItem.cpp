/*
 * Lays a title bar over one group's thumbnail grid and keeps the grid's widget cut down to the
 * strip the stack shows. makeView() sizes the view, loadNib() places the two widgets, and
 * awakeFromNib() turns their places into margins, fills the grid and runs the first layout. After
 * that, updateViewFrameByVisibleFrame() recomputes sizes from the width and the grid's content,
 * while updateCollectionViewSlice() follows scrolling and moves. Mouse points are shifted by the
 * left margin and title height, and stack events by the item's origin too, before the grid sees
 * them. Both layout methods do nothing until m_configured is set.
 */
#include "controls/stack/GXTitleThumbnailViewItem.h"

#include "common/ui/InterfaceFont.h"
#include "controls/collection/GXCollectionColors.h"
#include "controls/stack/GXTitleThumbnailStackView.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Frame changes of the item's view, as the item is no QObject itself.
class ResizeWatcher : public QObject {
public:
    explicit ResizeWatcher(std::function<void()> onResize)
        : m_onResize(std::move(onResize))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        // False lets the event go on to the view, so the watcher only observes.
        return false;
    }

private:
    std::function<void()> m_onResize;
};

constexpr int kDefaultTitleHeight = 26;

} // namespace

GXTitleThumbnailViewItem::GXTitleThumbnailViewItem(const QSize& nibSize)
    : GXStackViewItem(nibSize)
{
}

GXTitleThumbnailViewItem::~GXTitleThumbnailViewItem()
{
    // The item holds the grid by a weak pointer and the grid belongs to its parent widget, so it
    // can still exist here; it is cut off from the stack first.
    if (m_collectionView)
        m_collectionView->setDelegate(nullptr);
    // The watcher's callback captures this item, so it must not outlive it. Qt drops a destroyed
    // object from the event filters it was installed on.
    delete m_resizeWatcher;
}

std::unique_ptr<GXTitleThumbnailViewItem> GXTitleThumbnailViewItem::newItem() const
{
    return std::make_unique<GXTitleThumbnailViewItem>(prototypeSize());
}

std::unique_ptr<GXStackViewItem> GXTitleThumbnailViewItem::copy() const
{
    std::unique_ptr<GXTitleThumbnailViewItem> item = newItem();
    // The prototype is shared between copies here; awakeFromNib() clones it for each grid. Margins
    // and the represented object are not carried over.
    item->m_collectionViewItemPrototype = m_collectionViewItemPrototype;
    item->m_didAddQueue = m_didAddQueue;
    item->m_cacheManager = m_cacheManager;
    item->m_delegate = m_delegate;
    return item;
}

GXTitleThumbnailViewItemInfoPtr GXTitleThumbnailViewItem::group() const
{
    return GXTitleThumbnailViewItemInfo::fromStackObject(representedObject());
}

// --- Nib -------------------------------------------------------------------------------------------

QWidget* GXTitleThumbnailViewItem::makeView()
{
    auto* view = new QWidget;
    // The size has to be set before loadNib(), which places its widgets by it, and awakeFromNib(),
    // which measures the right and bottom margins against it.
    view->resize(prototypeSize());
    loadNib(view);
    awakeFromNib();
    return view;
}

void GXTitleThumbnailViewItem::loadNib(QWidget* view)
{
    const QSize size = view->size();
    auto* title = new QLabel(view);
    QFont font = interfaceFont(15);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                             .arg(GXCollectionColors::normalFontColor(GXCollectionColors::FontTable::Type1).name()));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setGeometry(10, 0, size.width() - 20, kDefaultTitleHeight);
    // The grid never joins the cache's clients on its own: that would take the cache away
    // from the stack (and empty it) each time a group is loaded.
    auto* grid = new GXCollectionView(view, false);
    grid->setGeometry(12, kDefaultTitleHeight, size.width() - 24, size.height() - kDefaultTitleHeight - 8);
    // Screen readers name the group's grid by its title.
    title->setBuddy(grid);
    setTitleView(title);
    setCollectionView(grid);
}

void GXTitleThumbnailViewItem::updateTitle()
{
    // A title view that is not a QLabel gives null here, so an owner's own title bar is left alone
    // unless updateTitle() is overridden.
    auto* label = qobject_cast<QLabel*>(m_titleView.data());
    const GXTitleThumbnailViewItemInfoPtr info = group();
    if (label && info && label->text() != info->title())
        label->setText(info->title());
}

void GXTitleThumbnailViewItem::awakeFromNib()
{
    const GXTitleThumbnailViewItemInfoPtr info = group();
    // Without a group nothing is configured and m_configured stays false, so the layout methods
    // return early as well.
    if (!info || m_configured || !m_titleView || !m_collectionView)
        return;
    QWidget* view = m_titleView->parentWidget();
    if (!view)
        return;
    // Set before the layout call at the end, which would otherwise return at once.
    m_configured = true;
    // With the default 600 x 200 nib the title is at x 10, 580 wide, giving margins 10 and 10. The
    // grid is at (12, 26), 576 x 166, giving 12 left, 12 right and 200 - 26 - 166 = 8 at the
    // bottom.
    const QRect title = m_titleView->geometry();
    const QRect grid = m_collectionView->geometry();
    const QSize size = view->size();
    m_titleLeftMargin = title.x();
    m_titleRightMargin = size.width() - title.x() - title.width();
    m_collectionViewLeftMargin = grid.x();
    m_collectionViewRightMargin = size.width() - grid.x() - grid.width();
    // The nib is laid out from the bottom: the grid's distance from the bottom edge.
    m_collectionViewBottomMargin = size.height() - grid.y() - grid.height();

    GXCollectionView* collectionView = m_collectionView.data();
    // loadNib() can be overridden, so the grid may have been built as a client of the cache; it is
    // taken out whichever way it was made.
    GXThumbnailCacheManager::removeClient(collectionView);
    collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The stack keeps the keyboard.
    collectionView->setFocusPolicy(Qt::NoFocus);
    // Cache, queue, prototype and delegate go in before the objects, so the grid already has them
    // when the first object arrives.
    collectionView->setCacheManager(m_cacheManager);
    collectionView->setDidAddQueue(m_didAddQueue);
    if (m_collectionViewItemPrototype)
        collectionView->setItemPrototype(m_collectionViewItemPrototype->copy());
    collectionView->setAcceptsSelectionLayer(false);
    collectionView->setAcceptsMoveItem(false);
    collectionView->setAcceptsDropFinder(true);
    collectionView->setDelegate(m_delegate);
    collectionView->setAcceptsDropGMenu(true);
    collectionView->setUseSharedCacheManager(true);
    collectionView->layoutManager()->setLeftMargin(0.0);
    collectionView->layoutManager()->setTopMargin(0.0);
    for (const auto& object : info->objects())
        collectionView->addObject(object);
    updateTitle();

    // Installed after the grid is filled, so resizes of the view lead to a new layout from here
    // on.
    m_resizeWatcher = new ResizeWatcher([this] { frameDidChange(); });
    view->installEventFilter(m_resizeWatcher);
    updateViewFrameByVisibleFrame();
}

// --- Layout ----------------------------------------------------------------------------------------

double GXTitleThumbnailViewItem::enclosingWidth() const
{
    // The stack's viewport decides the width when there is a stack. Otherwise view() is asked only
    // once it is loaded, so that measuring does not build the view.
    if (m_delegate)
        return m_delegate->viewport()->width();
    return isViewLoaded() ? const_cast<GXTitleThumbnailViewItem*>(this)->view()->width() : prototypeSize().width();
}

double GXTitleThumbnailViewItem::titleHeight() const
{
    return m_titleView ? m_titleView->height() : 0;
}

QRectF GXTitleThumbnailViewItem::collectionViewFrame() const
{
    if (!m_collectionView)
        return {};
    // The height is the one found by the last layout, so the area is empty in height until
    // updateViewFrameByVisibleFrame() has run.
    const double width = std::max(0.0, enclosingWidth() - m_collectionViewLeftMargin - m_collectionViewRightMargin);
    return QRectF(m_collectionViewLeftMargin, titleHeight(), width, m_gridHeight);
}

QPointF GXTitleThumbnailViewItem::collectionViewPointFromItem(const QPointF& point) const
{
    return point - QPointF(m_collectionViewLeftMargin, titleHeight());
}

QPointF GXTitleThumbnailViewItem::itemPointFromCollectionView(const QPointF& point) const
{
    return point + QPointF(m_collectionViewLeftMargin, titleHeight());
}

GXMouseEvent GXTitleThumbnailViewItem::collectionViewEvent(const GXMouseEvent& stackEvent) const
{
    GXMouseEvent event = stackEvent;
    // Stack document to item to grid document. With the item at (0, 500), a click at (112, 626) is
    // (112, 126) in the item and, less margin 12 and title 26, (100, 100) in the grid.
    event.location = collectionViewPointFromItem(stackEvent.location - origin());
    if (m_collectionView)
        event.viewportLocation = m_collectionView->viewportPointFromDocument(event.location);
    return event;
}

void GXTitleThumbnailViewItem::frameDidChange()
{
    // The layout resizes the view itself, and the watcher reports that too; the flag keeps it from
    // starting a second layout inside the first.
    if (!m_frameChanging)
        updateViewFrameByVisibleFrame();
}

void GXTitleThumbnailViewItem::collectionViewFrameDidChange()
{
    if (m_collectionViewFrameChanging)
        return;
    // Changes of the grid's frame reported while this layout runs are ignored, which stops a loop
    // between the two.
    m_collectionViewFrameChanging = true;
    updateViewFrameByVisibleFrame();
    m_collectionViewFrameChanging = false;
}

void GXTitleThumbnailViewItem::updateViewFrameByVisibleFrame()
{
    if (!m_configured || !m_titleView || !m_collectionView)
        return;
    QWidget* view = m_titleView->parentWidget();
    if (!view)
        return;
    m_frameChanging = true;
    const double w = std::trunc(enclosingWidth());
    const double gridWidth = std::max(0.0, w - m_collectionViewLeftMargin - m_collectionViewRightMargin);
    // The grid's content height for this width, as its layout manager lays it out.
    GXCollectionViewLayoutManager* layout = m_collectionView->layoutManager();
    // The width must be set before the height is asked for, since the content height is wanted for
    // this width. The old height is passed back unchanged.
    layout->setFrameSize(QSizeF(gridWidth, layout->frameSize().height()));
    m_gridHeight = std::ceil(m_collectionView->heightOfFrame());
    const double titleH = m_titleView->height();
    // For a stack 800 wide with the default margins the grid gets 776; if its content is 500 high,
    // the view becomes 800 x (26 + 500 + 8) = 800 x 534.
    const QSize size(int(w), int(titleH + m_gridHeight + m_collectionViewBottomMargin));
    if (view->size() != size)
        view->resize(size);
    const QRect title(int(m_titleLeftMargin), 0, int(std::max(0.0, w - m_titleLeftMargin - m_titleRightMargin)),
                      int(titleH));
    if (m_titleView->geometry() != title)
        m_titleView->setGeometry(title);
    // Comes last because it reads the title's height and m_gridHeight, both settled above.
    updateCollectionViewSlice();
    m_frameChanging = false;
}

void GXTitleThumbnailViewItem::updateCollectionViewSlice()
{
    GXCollectionView* grid = m_collectionView.data();
    if (!m_configured || !grid)
        return;
    const QRectF area = collectionViewFrame();
    double top = area.top();
    // Top and bottom start equal, so an item without a stack or a superview gets a strip of no
    // height.
    double bottom = area.top();
    if (m_delegate && hasSuperview()) {
        // Brings the visible part into item coordinates. With the item at y 100, a grid area from
        // 26 to 1026 and the stack showing 400 to 1000, the shown part is 300 to 900: the slice is
        // 600 high at y 300 and the offset is 300 - 26 = 274.
        const QRectF shown = m_delegate->visibleRect().translated(-origin());
        top = std::max(area.top(), shown.top());
        bottom = std::min(area.bottom(), shown.bottom());
        // The group's grid area is wholly outside the visible part, so the strip collapses to
        // nothing at the top of the area.
        if (bottom < top) {
            top = area.top();
            bottom = area.top();
        }
    }
    // Top is rounded down and the height up, so a partly shown pixel row is covered: 300.5 to
    // 900.2 gives y 300 and height 601.
    const QRect slice(int(area.left()), int(std::floor(top)), int(area.width()), int(std::ceil(bottom - std::floor(top))));
    if (grid->geometry() != slice)
        grid->setGeometry(slice);
    // The grid's own offset says which rows the slice shows.
    QScrollBar* bar = grid->verticalScrollBar();
    const int range = std::max(0, int(m_gridHeight) - slice.height());
    // The range is widened before the value is set, because a scroll bar clamps its value to its
    // range. A range that is already larger is kept.
    if (bar->maximum() < range || bar->minimum() != 0)
        bar->setRange(0, range);
    const int offset = int(std::floor(top - area.top()));
    if (bar->value() != offset)
        bar->setValue(offset);
}

// --- Stack callbacks ---------------------------------------------------------------------------------

void GXTitleThumbnailViewItem::setOrigin(const QPointF& origin)
{
    // The base class stores the new origin first, as the slice is computed from origin().
    GXStackViewItem::setOrigin(origin);
    updateCollectionViewSlice();
}

void GXTitleThumbnailViewItem::stackDidScroll()
{
    GXStackViewItem::stackDidScroll();
    updateCollectionViewSlice();
}

void GXTitleThumbnailViewItem::stackViewDidAddItem(GXStackView*)
{
    updateViewFrameByVisibleFrame();
}

void GXTitleThumbnailViewItem::stackViewWillRemoveItem(GXStackView*)
{
    if (m_collectionView)
        m_collectionView->virtualizingSubviews();
}

void GXTitleThumbnailViewItem::stackViewDidVirtualizingItem(GXStackView*)
{
    // Setting a group's title notifies nobody, so the label catches up here.
    updateTitle();
    // The slice is moved before the grid virtualises, so that the grid works from the rows now on
    // screen.
    updateCollectionViewSlice();
    if (m_collectionView)
        m_collectionView->virtualizingSubviews();
}

bool GXTitleThumbnailViewItem::stackViewDidRightMouseDown(const GXMouseEvent& event)
{
    if (m_collectionView)
        m_collectionView->rightMouseDown(collectionViewEvent(event));
    return true;
}

bool GXTitleThumbnailViewItem::stackViewDidMenuForEvent(const GXMouseEvent& event, QMenu** outMenu)
{
    // Without a grid the caller's pointer is set to null and not left with its earlier value.
    if (outMenu)
        *outMenu = m_collectionView ? m_collectionView->menuForEvent(collectionViewEvent(event)) : nullptr;
    return true;
}

QObject* GXTitleThumbnailViewItem::stackViewGetResponderAtLocation(const QPointF& point)
{
    // Tested against the grid's whole area, not the slice. An answer from the grid's selection
    // layer is returned as it is, even a null one; with no answer the grid itself responds.
    if (m_collectionView && collectionViewFrame().contains(point)) {
        if (auto answer = m_collectionView->selectionViewLayerGetResponderAtLocation(nullptr, collectionViewPointFromItem(point)))
            return *answer;
        return m_collectionView.data();
    }
    if (m_titleView && QRectF(m_titleView->geometry()).contains(point)) {
        // childAt() wants a point relative to the title view, hence the subtraction. Points in the
        // margins fall through to the item's view.
        QWidget* child = m_titleView->childAt((point - QPointF(m_titleView->pos())).toPoint());
        return child ? child : m_titleView.data();
    }
    return view();
}

bool GXTitleThumbnailViewItem::mouseWillDrag(const QPointF& point, const GXMouseEvent& event)
{
    if (!m_collectionView)
        return true;
    GXMouseEvent gridEvent = event;
    gridEvent.location = collectionViewPointFromItem(point);
    // Inside the grid the band may start only where no selectable thumbnail lies under the point,
    // which leaves a press on a thumbnail to the grid.
    if (collectionViewFrame().contains(point))
        return !m_collectionView->objectOfSelectablePoint(gridEvent.location);
    // The title bar: a click in the grid first, then the band may start.
    m_collectionView->selectWithEvent(gridEvent);
    return true;
}

void GXTitleThumbnailViewItem::mouseInDrag(const QRectF& rect, const GXMouseEvent&)
{
    if (!m_collectionView)
        return;
    // The band comes in item coordinates and is moved into the grid's document, so it can also
    // pick thumbnails outside the slice.
    const QRectF band = rect.translated(-QPointF(m_collectionViewLeftMargin, titleHeight()));
    m_collectionView->layoutManager()->selectOfRect(band, -1);
}

void GXTitleThumbnailViewItem::mouseOutDrag(const GXMouseEvent&)
{
    if (m_collectionView)
        m_collectionView->layoutManager()->selectOfIndexSet(GXIndexSet {}, false);
}

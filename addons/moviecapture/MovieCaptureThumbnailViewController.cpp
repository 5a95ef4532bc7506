/*
 * Sets up a horizontal strip of captured frames with a scroll arrow at each end, and stands
 * between the generic collection view and the code that uses the frames. Calls to add, remove,
 * sort or select go to the view and its layout manager. The view's delegate calls come back here,
 * have their objects cast to frames, and go out through optional callbacks, the context menu or
 * the drag handler. The view holds the only list of frames; this class keeps no copy.
 */
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"

#include "addons/moviecapture/MovieCaptureArtwork.h"
#include "addons/moviecapture/MovieCaptureFrameDrag.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewItem.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

MovieCaptureThumbnailViewController::MovieCaptureThumbnailViewController(QWidget* parent)
{
    m_collectionView = new GXCollectionView(parent, false);
    m_collectionView->setObjectName(QStringLiteral("thumbnailCollectionView"));
    m_collectionView->setItemPrototype(std::make_unique<MovieCaptureThumbnailViewItem>());
    m_collectionView->setVerticalStack(false);
    m_collectionView->setAcceptsMoveItem(false);
    m_collectionView->setAcceptsItemDrag(true);
    m_collectionView->setColorType(1);
    GXCollectionViewLayoutManager* layout = m_collectionView->layoutManager();
    layout->setTopMargin(8);
    layout->setLeftMargin(3);
    layout->setHorizontalMargin(11);
    layout->setFixedMarginMode(true);
    m_collectionView->setDelegate(this);
    m_collectionView->setAccessibleName(MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_A11Y_FRAMES")));

    // The loop runs over the addresses of the two members, so one body builds both arrows and
    // stores each in its own field.
    for (GXHUDButton** arrow : {&m_leftArrow, &m_rightArrow}) {
        const bool left = arrow == &m_leftArrow;
        // The arrows are children of the view and not of its scrolled viewport, so they stay in
        // place while the frames move.
        auto* button = new GXHUDButton(m_collectionView);
        button->setObjectName(QLatin1String(left ? "leftArrowButton" : "rightArrowButton"));
        button->setPartsImage(MovieCaptureArtwork::partsImage(QLatin1String(left ? "ThumbnailView_Arrow_Back" : "ThumbnailView_Arrow_Forward")));
        button->setBordered(false);
        // The strip's own keys scroll it: its arrows are for the pointer, but are read by name.
        button->setAccessibleName(MovieCaptureUtility::localizedStringFromBundle(
            QLatin1String(left ? "IDS_A11Y_SCROLL_BACK" : "IDS_A11Y_SCROLL_FORWARD")));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(22, 40);
        // Holding an arrow keeps scrolling: after 200 ms a click repeats every 40 ms, about 25
        // steps a second.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(200);
        button->setAutoRepeatInterval(40);
        QScrollBar* bar = m_collectionView->horizontalScrollBar();
        QObject::connect(button, &QAbstractButton::clicked, button, [bar, left] {
            // Single steps go through the scroll bar, which stops at its own limits and then
            // signals the new value, and that updates the arrows.
            bar->triggerAction(left ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        });
        *arrow = button;
    }
    QScrollBar* bar = m_collectionView->horizontalScrollBar();
    // The range changes when the content or the strip's width does, and the value changes on
    // scrolling. Both decide which arrows are shown.
    QObject::connect(bar, &QScrollBar::rangeChanged, m_leftArrow, [this] { placeArrows(); });
    QObject::connect(bar, &QScrollBar::valueChanged, m_leftArrow, [this] { placeArrows(); });
    // Resizes of the strip move the arrows to its new ends.
    struct Placer : QObject {
        explicit Placer(MovieCaptureThumbnailViewController* owner) : m_owner(owner) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
                m_owner->placeArrows();
            // False lets the view handle the event as well; the filter only watches.
            return false;
        }
        MovieCaptureThumbnailViewController* m_owner;
    };
    m_arrowPlacer = std::make_unique<Placer>(this);
    m_collectionView->installEventFilter(m_arrowPlacer.get());
    // Sets the first state, since no scroll or resize signal need have arrived yet.
    placeArrows();
}

void MovieCaptureThumbnailViewController::placeArrows()
{
    if (!m_collectionView)
        return;
    const QScrollBar* bar = m_collectionView->horizontalScrollBar();
    const QRect area = m_collectionView->viewport()->geometry();
    // Centred on the viewport's height: an area 100 high starting at 0 puts the 40 high arrow at
    // 30.
    const int y = area.top() + (area.height() - m_leftArrow->height()) / 2;
    m_leftArrow->move(area.left(), y);
    // QRect::right() is the last pixel inside, hence the 1. For an area from 0 with width 300 it
    // is 299, and 299 + 1 - 22 = 278 makes the arrow end exactly at the edge.
    m_rightArrow->move(area.right() + 1 - m_rightArrow->width(), y);
    // Each arrow shows only while there is something left to scroll on its side. When everything
    // fits, minimum and maximum are equal and both are hidden.
    m_leftArrow->setVisible(bar->value() > bar->minimum());
    m_rightArrow->setVisible(bar->value() < bar->maximum());
    // Brought to the front, or the viewport they overlap could cover them.
    m_leftArrow->raise();
    m_rightArrow->raise();
}

MovieCaptureThumbnailViewController::~MovieCaptureThumbnailViewController()
{
    // The view is not deleted here and may live on, so it must stop calling this object as its
    // delegate and event filter.
    if (m_collectionView) {
        m_collectionView->removeEventFilter(m_arrowPlacer.get());
        m_collectionView->setDelegate(nullptr);
    }
}

MovieCaptureThumbnailViewController::Frames MovieCaptureThumbnailViewController::thumbnails() const
{
    Frames frames;
    for (const GXCollectionViewItemObjectPtr& object : m_collectionView->objects()) {
        // The view stores generic items; one that is not a frame is left out, so the list can be
        // shorter than count().
        if (auto frame = std::dynamic_pointer_cast<MovieCaptureThumbnail>(object))
            frames.append(frame);
    }
    return frames;
}

MovieCaptureThumbnailViewController::Frames MovieCaptureThumbnailViewController::selectedThumbnails() const
{
    Frames frames;
    for (const qint32 index : m_collectionView->layoutManager()->selectedIndexes()) {
        // The cast of a null object is null too, so an index without an object is skipped.
        if (auto frame = std::dynamic_pointer_cast<MovieCaptureThumbnail>(m_collectionView->objectAtIndex(index)))
            frames.append(frame);
    }
    return frames;
}

int MovieCaptureThumbnailViewController::count() const
{
    return m_collectionView->count();
}

// A null frame is ignored. Selecting and focusing are independent, so a frame can be added without
// disturbing either.
void MovieCaptureThumbnailViewController::addThumbnail(const std::shared_ptr<MovieCaptureThumbnail>& thumbnail,
                                                       bool select, bool focus)
{
    if (!thumbnail)
        return;
    m_collectionView->addObject(thumbnail);
    m_collectionView->arrangeObjects();
    // The position is asked for after arranging rather than taken to be the last one. A negative
    // index means the view does not hold the frame, and there is nothing to select.
    const qint32 index = m_collectionView->indexOfObject(thumbnail.get());
    if (index < 0)
        return;
    GXCollectionViewLayoutManager* layout = m_collectionView->layoutManager();
    if (select)
        layout->selectAtIndex(index, false, true);
    if (focus) {
        // The focused item and the base item are set together, so both point at the new frame.
        layout->setFocusedIndex(index);
        layout->setBaseItemIndex(index);
    }
}

void MovieCaptureThumbnailViewController::removeSelected()
{
    // Adding, removing and sorting are each followed by arrangeObjects, which this class calls
    // itself after changing the objects.
    m_collectionView->removeSelectedObjects();
    m_collectionView->arrangeObjects();
}

void MovieCaptureThumbnailViewController::removeAll()
{
    m_collectionView->removeAllItems();
    m_collectionView->arrangeObjects();
}

void MovieCaptureThumbnailViewController::sortByTime()
{
    // Adding does not sort, so time order holds only after a call here. The pointer form of
    // dynamic_cast gives null for an item that is not a frame, where the reference form would
    // throw.
    m_collectionView->sortUsingFunction([](const GXCollectionViewItemObject& a, const GXCollectionViewItemObject& b) {
        return MovieCaptureUtility::compareThumbnailCMTime(dynamic_cast<const MovieCaptureThumbnail*>(&a),
                                                          dynamic_cast<const MovieCaptureThumbnail*>(&b), nullptr);
    });
    m_collectionView->arrangeObjects();
}

void MovieCaptureThumbnailViewController::selectAll()
{
    GXCollectionViewLayoutManager* layout = m_collectionView->layoutManager();
    for (qint32 i = 0; i < m_collectionView->count(); ++i)
        layout->selectAtIndex(i, false, true, false, false);
}

void MovieCaptureThumbnailViewController::collectionViewDidItemCountChange(GXCollectionView*)
{
    // Callbacks are optional, and each is tested before use.
    if (onItemCountChange)
        onItemCountChange();
}

void MovieCaptureThumbnailViewController::collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet&)
{
    if (onSelectionChange)
        onSelectionChange();
}

void MovieCaptureThumbnailViewController::collectionViewDidItemDoubleClick(GXCollectionView*,
                                                                           const GXCollectionViewItemObjectPtr& object)
{
    // Nothing opens without a selection. The callback must accept null, which it gets if the
    // clicked object is not a frame.
    if (onOpenDetail && !selectedThumbnails().isEmpty())
        onOpenDetail(std::dynamic_pointer_cast<MovieCaptureThumbnail>(object));
}

bool MovieCaptureThumbnailViewController::collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event)
{
    // Space with a selection opens the active frame and answers false, even when no callback is
    // set. Other keys, and Space without a selection, answer true.
    if (event && event->key() == Qt::Key_Space && !selectedThumbnails().isEmpty()) {
        // The active object is what opens, not the first selected one, and the callback gets null
        // if there is no active frame.
        if (onOpenDetail)
            onOpenDetail(std::dynamic_pointer_cast<MovieCaptureThumbnail>(m_collectionView->activeObject()));
        return false;
    }
    return true;
}

std::shared_ptr<MovieCaptureThumbnail> MovieCaptureThumbnailViewController::activeThumbnail() const
{
    // Null when no item is active or the active one is not a frame.
    return std::dynamic_pointer_cast<MovieCaptureThumbnail>(m_collectionView->activeObject());
}

void MovieCaptureThumbnailViewController::moveSelection(bool forward)
{
    if (forward)
        m_collectionView->moveRight();
    else
        m_collectionView->moveLeft();
}

void MovieCaptureThumbnailViewController::collectionViewDidActiveItemChange(GXCollectionView*,
                                                                            const GXCollectionViewItemObjectPtr& object)
{
    // Null is passed on when the active item goes away or is not a frame, so the receiver must
    // handle it.
    if (onActiveItemChange)
        onActiveItemChange(std::dynamic_pointer_cast<MovieCaptureThumbnail>(object));
}

void MovieCaptureThumbnailViewController::collectionViewDidRemoveObject(GXCollectionView*, const GXObjectList& objects)
{
    if (!onRemove)
        return;
    // The list shares ownership of the removed frames, so they last until onRemove returns. That
    // matters because a record going away deletes the corrected file it owns.
    Frames frames;
    for (const GXCollectionViewItemObjectPtr& object : objects) {
        if (auto frame = std::dynamic_pointer_cast<MovieCaptureThumbnail>(object))
            frames.append(frame);
    }
    onRemove(frames);
}

bool MovieCaptureThumbnailViewController::collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&,
                                                                         QMenu** outMenu)
{
    // Without a menu, or a place to return it, the answer is false and outMenu is left untouched.
    if (!m_contextMenu || !outMenu)
        return false;
    // Runs before the menu is handed over, so its actions can be brought up to date for the
    // current selection.
    if (validateContextMenu)
        validateContextMenu(m_contextMenu);
    *outMenu = m_contextMenu;
    return true;
}

QStringList MovieCaptureThumbnailViewController::collectionViewWillDragAndDrop(GXCollectionView*)
{
    // With no drag handler the list of types is empty, so the strip offers nothing to drag.
    return m_dragHandler ? QStringList {QStringLiteral("MOVIECAPTURE")} : QStringList();
}

quint32 MovieCaptureThumbnailViewController::draggingViewWillDrag(GXCollectionView*, QMimeData* pasteboard)
{
    // The selection is read again at this step and at the drop, not remembered from the start of
    // the drag. Without a handler all three drag steps return the same fixed code.
    return m_dragHandler ? m_dragHandler->draggingViewWillDrag(selectedThumbnails(), pasteboard) : 0x8000ffff;
}

quint32 MovieCaptureThumbnailViewController::draggingViewWillDrop(GXCollectionView*, QMimeData* pasteboard,
                                                                  const QVariant&)
{
    return m_dragHandler ? m_dragHandler->draggingViewWillDrop(selectedThumbnails(), pasteboard) : 0x8000ffff;
}

quint32 MovieCaptureThumbnailViewController::draggingViewDidDrop(GXCollectionView*, QMimeData* pasteboard,
                                                                 const QVariant&, bool)
{
    // The last step passes only the pasteboard, so whatever the handler needs about the frames
    // must be known to it or stored there by now.
    return m_dragHandler ? m_dragHandler->draggingViewDidDrop(pasteboard) : 0x8000ffff;
}

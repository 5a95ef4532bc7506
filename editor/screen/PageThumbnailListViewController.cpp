/*
 * Shows the pages as a row of thumbnails in a strip that folds down to its tab, and lets the user
 * select, reorder, undo and redo from it. The painted row holds the images and the selected index
 * and passes clicks, drops and keys to the controller, which calls the data manager and the page
 * view. Thumbnail changes and selections by index go through MainThread::run, because widgets may
 * be touched on the GUI thread alone. The tab's state says whether the strip is open; it has to be
 * set before the fold animation starts, since the target frame is worked out from it.
 */
#include "editor/screen/PageThumbnailListViewController.h"

#include "common/ui/AccessibleItems.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/screen/PageThumbnailListViewUpdownButton.h"
#include "editor/screen/PageViewController.h"

#include "platform/core/MainThread.h"
#include "platform/undo/UndoManager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QMoveEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kLeftMargin = 5;
constexpr int kTopMargin = 5;
constexpr int kGap = 10;
const QColor kStripColor(44, 44, 48, 235);
const QColor kSelectColor(80, 150, 255);

} // namespace

// The painted row of thumbnails (cells are painted, not widgets), named "Page 1" on.
class PageStripItemsView : public QWidget, public IAccessibleItems {
public:
    explicit PageStripItemsView(PageThumbnailListViewController* owner)
        : QWidget(nullptr)
        , m_owner(owner)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(false);
        setObjectName(QStringLiteral("pageStripItems"));
        setAccessibleName(QObject::tr("Pages"));
    }

    QList<AccessibleItem> accessibleItems() override
    {
        QList<AccessibleItem> cells;
        // The visible region leaves out what the scroller clips, so a cell scrolled out of sight
        // is reported as off screen.
        const QRect shown = visibleRegion().boundingRect();
        for (int i = 0; i < items.size(); ++i) {
            AccessibleItem cell;
            cell.name = QObject::tr("Page %1").arg(i + 1);
            cell.rect = QRect(mapToGlobal(cellRect(i).topLeft()), cellRect(i).size());
            cell.hitRect = cell.rect;
            cell.selected = i == selected;
            cell.onScreen = isVisible() && shown.intersects(cellRect(i));
            cell.ready = !items.at(i).isNull();
            cells.append(cell);
        }
        return cells;
    }

    QList<QImage> items;
    int selected = -1;

    QRect cellRect(int i) const
    {
        // Widths differ from page to page, so the left edge is the sum of the cells before it.
        // With widths 60 and 80, cell 2 starts at 5 + 70 + 90 = 165.
        int x = kLeftMargin;
        for (int k = 0; k < i; ++k)
            x += cellWidth(k) + kGap;
        return QRect(x, kTopMargin, cellWidth(i), PageThumbnailListViewController::kItemHeight);
    }
    int cellWidth(int i) const
    {
        const QImage& image = items.at(i);
        const int h = PageThumbnailListViewController::kItemHeight;
        // Keeps the picture's proportions at the fixed height: at a height of 60, an image of 400
        // x 300 becomes 80 wide. A missing image gets a square cell, and a very narrow one stays
        // at least 8 wide so that it can be hit.
        return image.isNull() || image.height() == 0 ? h : std::max(8, image.width() * h / image.height());
    }
    int indexAt(const QPoint& p) const
    {
        for (int i = 0; i < items.size(); ++i)
            if (cellRect(i).contains(p))
                return i;
        return -1;
    }
    // The insertion point under x: before the cell whose middle lies right of it.
    int insertionAt(int x) const
    {
        for (int i = 0; i < items.size(); ++i)
            if (x < cellRect(i).center().x())
                return i;
        return int(items.size());
    }
    void relayout()
    {
        // QRect::right() is the last pixel inside the cell, hence the extra 1. One cell 60 wide
        // ends at 64, so the row is 64 + 5 + 1 = 70 wide, with equal margins on both sides.
        const int w = items.isEmpty() ? 0 : cellRect(int(items.size()) - 1).right() + kLeftMargin + 1;
        // The row is never narrower than the scroller's viewport, so presses right of the last
        // cell still reach it.
        resize(std::max(w, parentWidget() ? parentWidget()->width() : 0), PageThumbnailListViewController::kStripHeight);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < items.size(); ++i) {
            const QRect r = cellRect(i);
            if (items.at(i).isNull())
                p.fillRect(r, Qt::white);
            else
                p.drawImage(r, items.at(i));
            if (i == selected) {
                p.setPen(QPen(kSelectColor, 3));
                p.drawRect(r.adjusted(-2, -2, 1, 1));
            } else {
                p.setPen(QPen(QColor(0, 0, 0, 90), 1));
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
        if (m_dropAt >= 0) {
            // The mark stands in the middle of the gap before the target cell, or half a gap after
            // the last cell when the drop goes to the end.
            const int x = m_dropAt < items.size() ? cellRect(m_dropAt).left() - kGap / 2
                                                  : cellRect(int(items.size()) - 1).right() + kGap / 2;
            p.fillRect(QRect(x - 1, kTopMargin, 3, PageThumbnailListViewController::kItemHeight), kSelectColor);
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        m_owner->collectionViewDidMouseDown();
        m_pressAt = e->pos();
        m_pressIndex = indexAt(e->pos());
        m_dragging = false;
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (m_pressIndex < 0 || !(e->buttons() & Qt::LeftButton))
            return;
        // Small shakes of the hand stay a click. Once the drag has begun it stays one, even if the
        // pointer returns to where it was pressed.
        if (!m_dragging && (e->pos() - m_pressAt).manhattanLength() > 6)
            m_dragging = true;
        if (m_dragging) {
            m_dropAt = insertionAt(e->pos().x());
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const int from = m_pressIndex;
        m_pressIndex = -1;
        if (m_dragging) {
            m_dragging = false;
            const int t = insertionAt(e->pos().x());
            m_dropAt = -1;
            update();
            if (from >= 0) {
                // The insertion point is counted with the dragged cell still in the row, so a move
                // to the right is one less after it is taken out. Cell 1 dropped before cell 3
                // gives t = 3 and ends at 2; dropped at t = 1 or 2 it stays at 1 and nothing is
                // moved.
                const int to = from < t ? t - 1 : t;
                if (to != from)
                    m_owner->moveItemFromIndex(from, to);
            }
            return;
        }
        const int i = indexAt(e->pos());
        // A click counts when press and release hit the same cell. The mark is set here directly,
        // so the controller is told even if the cell was already selected.
        if (i >= 0 && i == from) {
            selected = i;
            update();
            m_owner->collectionViewDidSelectionChange(i);
        }
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // True means the controller left the key alone, and the base class may handle it.
        if (m_owner->collectionViewWillKeyDown(e))
            QWidget::keyPressEvent(e);
    }

private:
    PageThumbnailListViewController* m_owner;
    QPoint m_pressAt;
    // The cell pressed, or -1 when the press hit no cell or has ended.
    int m_pressIndex = -1;
    bool m_dragging = false;
    // The insertion point marked while dragging, from 0 to the number of cells; -1 draws no mark.
    int m_dropAt = -1;
};

PageThumbnailListViewController::PageThumbnailListViewController(QWidget* parent)
    : QWidget(parent)
    , m_tab(new PageThumbnailListViewUpdownButton(this))
    , m_scroll(new QScrollArea(this))
    , m_items(new PageStripItemsView(this))
{
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_items);
    // The row sets its own size in relayout; a resizable widget would be stretched to the viewport
    // and would not scroll.
    m_scroll->setWidgetResizable(false);
    // The row takes the keys, not the scroller around it.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The keyboard given to the strip goes to its row, which takes Ctrl+Z and the arrows.
    setFocusProxy(m_items);
    QPalette p = m_scroll->palette();
    p.setColor(QPalette::Window, kStripColor);
    m_scroll->setPalette(p);
    m_scroll->setAutoFillBackground(true);
    m_scroll->viewport()->setPalette(p);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_autoClose.setSingleShot(true);
    m_autoClose.setInterval(kAutoCloseMs);
    connect(&m_autoClose, &QTimer::timeout, this, [this] { pageThumbnailViewClose(); });
    m_tab->onPressed = [this] { cancelAutoClose(); };
    // Undo and redo work with the keys on the tab as on the row.
    m_tab->onOtherKey = [this](QKeyEvent* event) { return !collectionViewWillKeyDown(event); };
    // The animation reads the tab's state for its target, so the state must already be the new one
    // when this runs.
    m_tab->onClicked = [this] { startUpDownViewAnimation(); };
    m_tab->setState(true);
    resize(400, openHeight());
}

PageThumbnailListViewController::~PageThumbnailListViewController() = default;

int PageThumbnailListViewController::openHeight() const
{
    return PageThumbnailListViewUpdownButton::kHeight + kStripHeight;
}

QPoint PageThumbnailListViewController::tabOrigin() const
{
    return m_tab->tabOrigin();
}

bool PageThumbnailListViewController::event(QEvent* event)
{
    // A dialog over the editor means the user is at work: the strip does not fold away under
    // it, nor when it has gone.
    if (event->type() == QEvent::WindowBlocked)
        m_autoClose.stop();
    return QWidget::event(event);
}

void PageThumbnailListViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void PageThumbnailListViewController::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    const bool open = isOpen();
    // Folding moves the strip, so this runs as it opens or closes. A folded row lies below the
    // parent's bottom edge, so it gives up the focus to the tab and is skipped by Tab.
    m_items->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
    if (!open && m_items->hasFocus())
        m_tab->setFocus(Qt::OtherFocusReason);
}

void PageThumbnailListViewController::layoutChildren()
{
    m_tab->setGeometry(0, 0, width(), PageThumbnailListViewUpdownButton::kHeight);
    m_scroll->setGeometry(0, PageThumbnailListViewUpdownButton::kHeight, width(), kStripHeight);
    // Comes after the scroller has its new geometry, because relayout takes the viewport's width
    // as the row's least width.
    m_items->relayout();
}

QRect PageThumbnailListViewController::frameFor(bool open) const
{
    const QWidget* area = parentWidget();
    const int h = area ? area->height() : openHeight();
    // The height is the same open or closed; folding lowers the strip until the tab alone is left
    // inside the parent. In a parent 600 high, with a tab of 20 and a row of 80, the top is at 500
    // open and at 580 closed.
    const int y = open ? h - openHeight() : h - PageThumbnailListViewUpdownButton::kHeight;
    return QRect(0, y, area ? area->width() : width(), openHeight());
}

bool PageThumbnailListViewController::isOpen() const
{
    return m_tab->state();
}

void PageThumbnailListViewController::makePreviewList(const QList<QImage>& images)
{
    platform::MainThread::run([this, images] {
        // The images are added to those already there; a fresh list needs deleteAllThumbnails
        // first.
        m_items->items.append(images);
        m_items->relayout();
    });
}

void PageThumbnailListViewController::addPageThumbnail(const QImage& image, int index)
{
    platform::MainThread::run([this, image, index] {
        const int at = int(std::clamp<qsizetype>(index, 0, m_items->items.size()));
        m_items->items.insert(at, image);
        // The mark moves along with its page. This also makes the selection below count as a
        // change: with page 2 selected and a new page put in at 2, the mark goes to 3, and
        // selecting 2 then informs the canvas. Without the shift it would find 2 already selected
        // and report nothing.
        if (m_items->selected >= at)
            ++m_items->selected;
        m_items->relayout();
        // The new page is selected as a click selects it: the canvas, the tab and the page
        // buttons follow.
        selectPageAtIndex(at);
    });
}

void PageThumbnailListViewController::addPageThumbnails(const QList<QImage>& images, int firstIndex)
{
    platform::MainThread::run([this, images, firstIndex] {
        qsizetype at = std::clamp<qsizetype>(firstIndex, 0, m_items->items.size());
        for (const QImage& image : images)
            m_items->items.insert(at++, image);
        m_items->relayout();
    });
}

void PageThumbnailListViewController::updatePageThumbnail(const QImage& image, int index)
{
    platform::MainThread::run([this, image, index] {
        // Checked inside the posted work, against the list as it is when the work runs.
        if (index < 0 || index >= m_items->items.size())
            return;
        m_items->items[index] = image;
        m_items->relayout();
    });
}

void PageThumbnailListViewController::deletePageThumbnail(int index)
{
    platform::MainThread::run([this, index] {
        if (index < 0 || index >= m_items->items.size())
            return;
        m_items->items.removeAt(index);
        // Keeps the index inside the shortened list: with three pages and the last one selected,
        // removing it moves the mark from 2 to 1. Removing the sole page leaves -1, no selection.
        if (m_items->selected >= m_items->items.size())
            m_items->selected = int(m_items->items.size()) - 1;
        m_items->relayout();
    });
}

void PageThumbnailListViewController::deleteAllThumbnails()
{
    platform::MainThread::run([this] {
        m_items->items.clear();
        m_items->selected = -1;
        m_items->relayout();
    });
}

int PageThumbnailListViewController::count() const
{
    return int(m_items->items.size());
}

QImage PageThumbnailListViewController::thumbnailAt(int index) const
{
    return index >= 0 && index < m_items->items.size() ? m_items->items.at(index) : QImage();
}

int PageThumbnailListViewController::selectedIndex() const
{
    return m_items->selected;
}

void PageThumbnailListViewController::selectPageAtIndex(int index)
{
    platform::MainThread::run([this, index] {
        if (index < 0 || index >= m_items->items.size())
            return;
        // Selecting the current page again still scrolls it into view, but does not call on to the
        // page view.
        const bool changed = m_items->selected != index;
        m_items->selected = index;
        m_items->update();
        // The margin of one cell width on each side of the centre brings in the whole cell and
        // half a width beyond it.
        m_scroll->ensureVisible(m_items->cellRect(index).center().x(), m_items->cellRect(index).center().y(),
                                m_items->cellRect(index).width(), 0);
        if (changed)
            collectionViewDidSelectionChange(index);
    });
}

void PageThumbnailListViewController::collectionViewDidSelectionChange(int index)
{
    PageViewController* pages = m_pageViewController;
    EditDataManagerBase* data = pages ? pages->dataManager() : nullptr;
    if (data) {
        const auto current = data->currentEditPageManager();
        // The negative test must come before the casts, as -1 would turn into a huge page number.
        // A page that is already shown is not shown again, so its object selection survives a
        // click on its thumbnail.
        if (index >= 0 && quint32(index) < data->previewCount() && (!current || current->pageNumber() != quint32(index))) {
            // Done while the old page is still current, so no object stays selected on a page that
            // is no longer shown.
            if (current)
                current->deselectAllObjects();
            pages->showPreview(quint32(index));
        }
    }
    CommonEditHelper::showInvalidImageMessageIfNeeded(window());
}

void PageThumbnailListViewController::collectionViewDidMouseDown()
{
    cancelAutoClose();
}

bool PageThumbnailListViewController::collectionViewWillKeyDown(QKeyEvent* event)
{
    // The answer is true for keys that are left to the caller. Z is taken here in each case, but
    // runs undo or redo when Ctrl is held and there is a data manager.
    if (event->key() != Qt::Key_Z)
        return true;
    EditDataManagerBase* data = m_pageViewController ? m_pageViewController->dataManager() : nullptr;
    if (data && (event->modifiers() & Qt::ControlModifier)) {
        if (event->modifiers() & Qt::ShiftModifier)
            data->executeRedo();
        else
            data->executeUndo();
    }
    return false;
}

void PageThumbnailListViewController::moveItemFromIndex(int from, int to)
{
    EditDataManagerBase* data = m_pageViewController ? m_pageViewController->dataManager() : nullptr;
    if (!data || from < 0 || to < 0 || from >= count() || to >= count() || from == to)
        return;
    const auto current = data->currentEditPageManager();
    // Read before the move, since the page's number may be a different one afterwards.
    const quint32 shown = current ? current->pageNumber() : 0;
    // The opposite move goes through this same method, so running it moves the page, the thumbnail
    // and the mark back and registers its own opposite in turn.
    if (platform::UndoManager* undo = data->undoManager())
        undo->registerUndo(this, [this, from, to] { moveItemFromIndex(to, from); });
    data->movePage(quint32(from), quint32(to));
    // The thumbnails follow the same move as the pages in the data, so that index i in the row
    // stays page i.
    m_items->items.move(from, to);
    m_items->selected = to;
    m_items->relayout();
    // The page is shown again if the target place was the one on the canvas before the move, or if
    // the current page carries that number after it.
    if (quint32(to) == shown || (current && current->pageNumber() == quint32(to)))
        m_pageViewController->showPreview(quint32(to));
}

void PageThumbnailListViewController::setPageThumbnailViewAutoClose()
{
    // Starting a running timer begins its wait anew, so repeated calls put off the closing.
    platform::MainThread::run([this] { m_autoClose.start(); });
}

void PageThumbnailListViewController::cancelAutoClose()
{
    platform::MainThread::run([this] { m_autoClose.stop(); });
}

void PageThumbnailListViewController::pageThumbnailViewClose()
{
    platform::MainThread::run([this] {
        if (!isOpen())
            return;
        // The state changes first, because startUpDownViewAnimation picks the closed frame from
        // it.
        m_tab->setState(false);
        startUpDownViewAnimation();
    });
}

void PageThumbnailListViewController::raiseViewWithoutAnimation()
{
    platform::MainThread::run([this] {
        // Stopped before the check for an open strip, so a strip that is already open also stays
        // open.
        m_autoClose.stop();
        if (isOpen())
            return;
        m_tab->setState(true);
        setGeometry(frameFor(true));
    });
}

void PageThumbnailListViewController::startUpDownViewAnimation()
{
    // One animation is made at first use and kept for later folds; as a child of the strip it goes
    // away with it.
    if (!m_animation) {
        m_animation = new QPropertyAnimation(this, "geometry", this);
        m_animation->setDuration(kAnimationMs);
        m_animation->setEasingCurve(QEasingCurve::InQuad);
    }
    m_animation->stop();
    // Starts from where the strip is now, so a click in the middle of a fold turns it round
    // without a jump.
    m_animation->setStartValue(geometry());
    m_animation->setEndValue(frameFor(isOpen()));
    m_animation->start();
}

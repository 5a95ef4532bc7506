/*
 * Shows a run of consecutive months as one tall scrolling document and builds a CalendarMonthView
 * just for the months in view. Months are addressed by their index in m_months, so whatever adds
 * or removes months at the front must shift the stored indexes and the view map too. Pointer
 * positions go from viewport to document to grid coordinates before a month view sees them. Month
 * objects report selection and focus changes back here, where they are joined across months and
 * passed on to the controllers. A press records what was hit, and the move and release handlers
 * then continue it as a bar resize, a file drag, a rubber band or a click. Resizing, renaming and
 * deleting an event period write to the catalog through CalendarDBManager.
 */
#include "addons/calendar/views/CalendarGroupStackView.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarGroupViewController.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/model/CalendarViewResource.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/util/CalendarViewAlert.h"
#include "addons/calendar/views/CalendarColors.h"
#include "addons/calendar/views/CalendarEventLabelText.h"
#include "addons/calendar/views/CalendarMonthView.h"
#include "addons/calendar/views/CalendarPrimaryImageQueue.h"
#include "common/ui/InterfaceFont.h"

#include "common/util/GXHelper.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXDragPayload.h"
#include "controls/collection/GXDragImage.h"
#include "shared/viewsupport/GXContextMenu.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

namespace {

QString monthKey(int year, int month)
{
    return CalendarDays::monthKey(year, month);
}

// Reads the key as four year digits followed by two month digits, so "202403" gives 2024 and 3. A
// key shorter than six characters leaves the outputs untouched; one with other characters fails
// after they were written, so they count only when the result is true.
bool keyMonth(const QString& key, int* year, int* month)
{
    if (key.size() < 6)
        return false;
    bool okYear = false;
    bool okMonth = false;
    *year = key.left(4).toInt(&okYear);
    *month = key.mid(4, 2).toInt(&okMonth);
    return okYear && okMonth;
}

} // namespace

CalendarGroupStackView::CalendarGroupStackView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_primaryImageQueue(std::make_unique<CalendarPrimaryImageQueue>())
{
    setObjectName(QStringLiteral("CalendarGroupStackView"));
    setAccessibleName(CalendarBundle::localizedString(QStringLiteral("Calendar_00020")));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events would arrive only while a button is held, and neither the
    // hover look nor the resize cursor over a bar's end would work.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    // A burst of day changes, such as a rubber band across a month, is gathered into one report
    // 100 ms after the first change.
    m_selectionReport.setSingleShot(true);
    m_selectionReport.setInterval(100);
    connect(&m_selectionReport, &QTimer::timeout, this, [this] { performItemDidSelectionChange(); });
}

CalendarGroupStackView::~CalendarGroupStackView()
{
    // The month views go before the queue is emptied and destroyed, since a day cell keeps just a
    // raw pointer to the queue it decodes on.
    m_monthViews.clear();
    m_primaryImageQueue->cancelAllOperations();
}

// ---- Months and positions --------------------------------------------------------------------

void CalendarGroupStackView::addObjects(const std::vector<CalendarMonthViewObjectPtr>& months)
{
    // The months must directly follow the last one held, in order and without a gap, because
    // indexAtYear finds a month by arithmetic and not by search. Appending leaves the stored
    // indexes valid, so only the origins and the visible views are brought up to date.
    for (const auto& month : months) {
        month->setStackView(this);
        m_months.push_back(month);
    }
    recalcOrigins();
    virtualizingSubviews();
}

void CalendarGroupStackView::insertObjectsToFirst(const std::vector<CalendarMonthViewObjectPtr>& months)
{
    if (months.empty())
        return;
    const int n = int(months.size());
    // Keep the visible months where they are on screen.
    const int first = firstVisibleIndex();
    // The distance from the top of the first visible month to the top of the viewport. If that
    // month starts at 600 and the offset is 650, shift is 50; should it start at 1800 after the
    // insertion, the view is scrolled to 1850 and the picture on screen stays put.
    const int shift = first >= 0 ? scrollOffset() - originTopAtIndex(first) : 0;
    std::map<int, std::unique_ptr<CalendarMonthView>> moved;
    // The existing views are moved to their new keys instead of being rebuilt, so they keep their
    // cells and decoded pictures. With three months put in front, the view at index 0 becomes the
    // one at index 3.
    for (auto& [index, view] : m_monthViews)
        moved.emplace(index + n, std::move(view));
    m_monthViews = std::move(moved);
    for (const auto& month : months)
        month->setStackView(this);
    m_months.insert(m_months.begin(), months.begin(), months.end());
    // -1 means none and has to stay -1; the other stored indexes move with their months.
    m_focusedMonthIndex = m_focusedMonthIndex < 0 ? -1 : m_focusedMonthIndex + n;
    m_mouseOverMonthIndex = m_mouseOverMonthIndex < 0 ? -1 : m_mouseOverMonthIndex + n;
    m_baseMonthIndex = m_baseMonthIndex < 0 ? -1 : m_baseMonthIndex + n;
    m_startMonthIndex = m_startMonthIndex < 0 ? -1 : m_startMonthIndex + n;
    m_endMonthIndex = m_endMonthIndex < 0 ? -1 : m_endMonthIndex + n;
    m_lastDragStartIndex = m_lastDragStartIndex < 0 ? -1 : m_lastDragStartIndex + n;
    m_lastDragEndIndex = m_lastDragEndIndex < 0 ? -1 : m_lastDragEndIndex + n;
    // The origins and the scroll range must grow before the scroll below, since scrollToOffset
    // clamps to the bar's current maximum.
    recalcOrigins();
    if (first >= 0)
        scrollToOffset(originTopAtIndex(first + n) + shift);
    virtualizingSubviews();
}

void CalendarGroupStackView::removeObjectsToFirst(int count)
{
    count = std::clamp(count, 0, this->count());
    if (count == 0)
        return;
    // The views of the leaving months are destroyed first, so the shift below cannot produce
    // negative keys.
    for (int index = 0; index < count; ++index)
        m_monthViews.erase(index);
    std::map<int, std::unique_ptr<CalendarMonthView>> moved;
    for (auto& [index, view] : m_monthViews)
        moved.emplace(index - count, std::move(view));
    m_monthViews = std::move(moved);
    m_months.erase(m_months.begin(), m_months.begin() + count);
    // Runs after m_months has been shortened, because addIndex checks against the new count and
    // the selection is looked up from the new first month.
    adjustIndex(-count);
    recalcOrigins();
    virtualizingSubviews();
}

// Shifts a stored index and turns it into -1 when its month is gone. With five months left and a
// delta of -3, index 4 becomes 1 and index 2 becomes -1.
int CalendarGroupStackView::addIndex(int delta, int index) const
{
    if (index == -1)
        return -1;
    const int moved = index + delta;
    return moved >= 0 && moved < count() ? moved : -1;
}

void CalendarGroupStackView::adjustIndex(int delta)
{
    m_focusedMonthIndex = addIndex(delta, m_focusedMonthIndex);
    m_mouseOverMonthIndex = addIndex(delta, m_mouseOverMonthIndex);
    m_baseMonthIndex = addIndex(delta, m_baseMonthIndex);
    m_startMonthIndex = addIndex(delta, m_startMonthIndex);
    m_endMonthIndex = addIndex(delta, m_endMonthIndex);
    m_lastDragStartIndex = addIndex(delta, m_lastDragStartIndex);
    m_lastDragEndIndex = addIndex(delta, m_lastDragEndIndex);
    // Selected days of months that have left the stack are forgotten, or they would still count
    // for the info view and for file drags.
    for (auto it = m_selectedDates.begin(); it != m_selectedDates.end();) {
        int year = 0;
        int month = 0;
        if (!keyMonth(it.key(), &year, &month) || indexAtYear(year, month) < 0)
            it = m_selectedDates.erase(it);
        else
            ++it;
    }
}

// Gives null for an index outside the stack, including the -1 of an unset one, so callers can pass
// a stored index unchecked and test the result.
CalendarMonthViewObjectPtr CalendarGroupStackView::objectAtIndex(int index) const
{
    return index >= 0 && index < count() ? m_months[size_t(index)] : nullptr;
}

int CalendarGroupStackView::indexAtYear(int year, int month) const
{
    if (m_months.empty())
        return -1;
    // Counts months from the first one: with November 2023 in front, February 2024 is 12 + 2 - 11
    // = 3. This holds only while the months are consecutive.
    const int index = (year - m_months.front()->year()) * 12 + month - m_months.front()->month();
    return index >= 0 && index < count() ? index : -1;
}

// The result is false just for a null output pointer. An index outside the stack still returns
// true, with year and month both 0.
bool CalendarGroupStackView::yearMonthAtIndex(int index, int* year, int* month) const
{
    if (!year || !month)
        return false;
    const CalendarMonthViewObjectPtr object = objectAtIndex(index);
    *year = object ? object->year() : 0;
    *month = object ? object->month() : 0;
    return true;
}

int CalendarGroupStackView::indexOfMonth(const CalendarMonthViewObject* month) const
{
    return month ? indexAtYear(month->year(), month->month()) : -1;
}

// An index outside the table also gives 0, which is the first month's top as well, so the index
// has to be checked where the difference matters.
int CalendarGroupStackView::originTopAtIndex(int index) const
{
    return index >= 0 && index < int(m_origins.size()) ? m_origins[size_t(index)] : 0;
}

// Months differ in their number of week rows, so heights vary and the tops are kept in a table.
// The height follows from m_width, which recalcOrigins sets.
int CalendarGroupStackView::itemHeightAtIndex(int index) const
{
    const CalendarMonthViewObjectPtr month = objectAtIndex(index);
    if (!month)
        return 0;
    return offsetHeight() + CalendarMonthView::gridHeight(CalendarMonthView::cellSizeForWidth(m_width - 2 * kSideMargin),
                                                          month->row());
}

int CalendarGroupStackView::documentHeight() const
{
    return m_months.empty() ? 0 : originTopAtIndex(count() - 1) + itemHeightAtIndex(count() - 1);
}

// Finds the month by its vertical position alone; x is not looked at. With tops at 0, 600 and
// 1300, y 600 makes upper_bound stop at 1300, and one step back is index 1. A point above or below
// the document gives -1.
int CalendarGroupStackView::indexAtPoint(const QPoint& documentPoint) const
{
    if (m_origins.empty() || documentPoint.y() < 0 || documentPoint.y() >= documentHeight())
        return -1;
    const auto it = std::upper_bound(m_origins.begin(), m_origins.end(), documentPoint.y());
    return int(it - m_origins.begin()) - 1;
}

int CalendarGroupStackView::firstVisibleIndex() const
{
    return indexAtPoint(QPoint(0, scrollOffset()));
}

int CalendarGroupStackView::lastVisibleIndex() const
{
    if (m_months.empty())
        return -1;
    // A document shorter than the viewport is limited to its own last pixel. With 700 pixels of
    // months in a 900 pixel viewport, 699 finds the last month, while 899 would find none.
    const int bottom = std::min(documentHeight() - 1, scrollOffset() + viewport()->height() - 1);
    return indexAtPoint(QPoint(0, bottom));
}

// Null means the month is not built, which is the normal state of a month out of view. The pointer
// lasts until the month scrolls out or is removed, so look it up again after scrolling.
CalendarMonthView* CalendarGroupStackView::monthViewAtIndex(int index) const
{
    const auto it = m_monthViews.find(index);
    return it == m_monthViews.end() ? nullptr : it->second.get();
}

CalendarMonthView* CalendarGroupStackView::monthViewOfFocused() const
{
    return monthViewAtIndex(m_focusedMonthIndex);
}

// Has to run after a change of the months or of the viewport's width, as hit testing, scrolling
// and painting all read the tops computed here.
void CalendarGroupStackView::recalcOrigins()
{
    // The width comes first, because itemHeightAtIndex derives the cell size from it.
    m_width = viewport()->width();
    m_origins.resize(m_months.size());
    int top = 0;
    for (int index = 0; index < count(); ++index) {
        m_origins[size_t(index)] = top;
        top += itemHeightAtIndex(index);
    }
    for (auto& [index, view] : m_monthViews)
        view->setWidth(m_width - 2 * kSideMargin);
    updateScrollBar();
}

void CalendarGroupStackView::updateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewport()->height()));
    // When the range shrinks below the current value, Qt moves the value and calls
    // scrollContentsBy, so the visible views can already change inside this call.
    bar->setRange(0, std::max(0, documentHeight() - viewport()->height()));
}

// ---- Scrolling -------------------------------------------------------------------------------

int CalendarGroupStackView::scrollOffset() const
{
    return verticalScrollBar()->value();
}

void CalendarGroupStackView::scrollToOffset(int y)
{
    verticalScrollBar()->setValue(std::clamp(y, 0, verticalScrollBar()->maximum()));
    // A changed value has already brought the views up to date through scrollContentsBy; this call
    // covers the case where the value stays the same but the months or their heights do not.
    virtualizingSubviews();
}

void CalendarGroupStackView::scrollAt(int index)
{
    if (index < 0 || index >= count())
        return;
    // Puts the weekday row at the top of the viewport, with the title just above it out of sight.
    // scrollPageUp counts on this resting position.
    scrollToOffset(originTopAtIndex(index) + kTitleHeight);
}

// Scrolls only when no part of the month is in view; a partly visible month stays where it is.
void CalendarGroupStackView::scrollAtIndex(int index)
{
    if (index < firstVisibleIndex() || index > lastVisibleIndex())
        scrollAt(index);
}

void CalendarGroupStackView::displayTo(int year, int month)
{
    const int index = indexAtYear(year, month);
    if (index >= 0)
        scrollAt(index);
}

void CalendarGroupStackView::scrollPageUp()
{
    int first = firstVisibleIndex();
    if (first < 0)
        return;
    // A month resting where scrollAt puts it counts as already shown, so the step goes to the one
    // before. For a month at 600, if the title were 30 high, offset 630 would go to the previous
    // month, while 700 would first return to 630.
    if (originTopAtIndex(first) + kTitleHeight >= scrollOffset())
        --first;
    if (first >= 0)
        scrollAt(first);
}

void CalendarGroupStackView::scrollPageDown()
{
    const int first = firstVisibleIndex();
    if (first < 0)
        return;
    // A month taller than the rest of the viewport is first scrolled until its end shows. For a
    // month from 0 to 900 in a 600 pixel viewport the first step goes to 301, and the next one to
    // the following month. At the end of the last month nothing happens.
    const int bottom = originTopAtIndex(first) + itemHeightAtIndex(first);
    const int visibleBottom = scrollOffset() + viewport()->height();
    if (visibleBottom < bottom)
        scrollToOffset(scrollOffset() + (bottom - visibleBottom) + 1);
    else if (first + 1 < count())
        scrollAt(first + 1);
}

void CalendarGroupStackView::scrollToTop()
{
    scrollToOffset(0);
}

void CalendarGroupStackView::scrollToBottom()
{
    scrollToOffset(documentHeight());
}

void CalendarGroupStackView::scrollMonthRectToVisible(const CalendarMonthViewObject* month, const QRect& gridRect)
{
    const int index = indexOfMonth(month);
    if (index < 0 || gridRect.isEmpty())
        return;
    // The rectangle is in grid coordinates, so the month's top and the height of its header are
    // added to get document coordinates.
    const int top = originTopAtIndex(index) + offsetHeight() + gridRect.top();
    const int bottom = top + gridRect.height();
    const int visibleTop = scrollOffset();
    const int visibleBottom = visibleTop + viewport()->height();
    // The top edge has priority when the rectangle sticks out on both sides. For the first week
    // row the header is brought into view with it.
    if (top < visibleTop)
        scrollToOffset(top - (gridRect.top() == 0 ? offsetHeight() : 0));
    else if (bottom > visibleBottom)
        scrollToOffset(bottom - viewport()->height());
}

void CalendarGroupStackView::updateMonthRect(const CalendarMonthViewObject* month, const QRect& gridRect)
{
    const int index = indexOfMonth(month);
    if (index < 0)
        return;
    const int top = originTopAtIndex(index) + offsetHeight() - scrollOffset();
    // A null rectangle asks for the whole month; otherwise the area is grown by 2 pixels on each
    // side, so that what is painted just outside a cell is renewed too.
    if (gridRect.isNull())
        viewport()->update(QRect(0, top, viewport()->width(), itemHeightAtIndex(index)));
    else
        viewport()->update(gridRect.translated(kSideMargin, top).adjusted(-2, -2, 2, 2));
}

// Brings the map of month views in line with the scroll position: views out of range are
// destroyed, missing ones are built, and those still visible are kept as they are. It runs on
// every scroll, so a call that finds nothing to build has to stay cheap.
void CalendarGroupStackView::virtualizingSubviews()
{
    const int first = firstVisibleIndex();
    const int last = lastVisibleIndex();
    for (auto it = m_monthViews.begin(); it != m_monthViews.end();) {
        if (first < 0 || it->first < first || it->first > last)
            it = m_monthViews.erase(it);
        else
            ++it;
    }
    if (first < 0)
        return;
    bool added = false;
    for (int index = first; index <= last; ++index) {
        if (m_monthViews.count(index))
            continue;
        auto view = std::make_unique<CalendarMonthView>(m_controller, this, m_months[size_t(index)]);
        view->setWidth(m_width - 2 * kSideMargin);
        m_months[size_t(index)]->setTitleHeight(float(offsetHeight()));
        view->createItems();
        view->updateEvents(eventsHidden());
        // While a bar's end is being dragged, a month that scrolls into view must show the preview
        // too, since dragDrawEvent reaches only the views existing at that moment.
        if (m_srcEventItem && (m_dragEventStartDate.isValid() || m_dragEventEndDate.isValid()))
            view->createDragEvents(*m_srcEventItem, m_dragEventStartDate, m_dragEventEndDate);
        m_monthViews.emplace(index, std::move(view));
        added = true;
    }
    if (added)
        viewport()->update();
    // Told on each call that finds a visible month, even when no view was added or removed.
    if (m_groupViewController)
        m_groupViewController->stackViewDidVirtualizingSubviews(first);
}

// ---- Selection ---------------------------------------------------------------------------------

void CalendarGroupStackView::monthViewDidSelectionChange(int year, int month, const QSet<int>& days)
{
    const QString key = monthKey(year, month);
    // A month without selected days has no entry at all, which lets itemImageCountForInfoView take
    // an empty map to mean that nothing is selected.
    if (days.isEmpty())
        m_selectedDates.remove(key);
    else
        m_selectedDates.insert(key, days);
    // A running timer is not restarted, so a long series of changes still reports about every 100
    // ms instead of waiting for the series to end.
    if (!m_selectionReport.isActive())
        m_selectionReport.start();
}

void CalendarGroupStackView::performItemDidSelectionChange()
{
    if (m_controller)
        m_controller->itemDidSelectionChange();
}

void CalendarGroupStackView::monthViewDidFocusChange(int year, int month)
{
    setFocusedMonthIndex(indexAtYear(year, month));
    if (m_groupViewController)
        m_groupViewController->setJumpControlWithfocusItem();
}

void CalendarGroupStackView::setFocusedMonthIndex(int index)
{
    if (index != m_focusedMonthIndex) {
        if (const CalendarMonthViewObjectPtr old = objectAtIndex(m_focusedMonthIndex)) {
            const int previous = m_focusedMonthIndex;
            // The new index is stored before the old month loses its focus, so a report made from
            // within clearFocus finds the new state and not the month being cleared.
            m_focusedMonthIndex = index;
            old->clearFocus();
            (void)previous;
        }
    }
    m_focusedMonthIndex = index;
}

void CalendarGroupStackView::monthViewDidClearFocus()
{
    if (const CalendarMonthViewObjectPtr old = objectAtIndex(m_focusedMonthIndex)) {
        // Reset before the call for the same reason as in setFocusedMonthIndex.
        m_focusedMonthIndex = -1;
        old->clearFocus();
    }
    m_focusedMonthIndex = -1;
}

void CalendarGroupStackView::monthViewDidSingleSelectItem(int year, int month)
{
    // During a range selection the stack itself selects in several months; treating a report from
    // one of them as a single selection would clear the others.
    if (m_focusedMonthIndex < 0 || m_rangeSelecting)
        return;
    const int index = indexAtYear(year, month);
    // The month becomes the anchor for a later Shift selection, and the range shrinks to this
    // month alone.
    m_baseMonthIndex = m_startMonthIndex = m_endMonthIndex = index;
    const QString own = monthKey(year, month);
    // Loops over a copy of the keys, because clearing a month can report back through
    // monthViewDidSelectionChange, which removes its entry from the map.
    const QStringList keys = m_selectedDates.keys();
    for (const QString& key : keys) {
        if (key == own)
            continue;
        int y = 0;
        int m = 0;
        if (keyMonth(key, &y, &m)) {
            if (const CalendarMonthViewObjectPtr other = objectAtIndex(indexAtYear(y, m)))
                other->clearSelection();
        }
        m_selectedDates.remove(key);
    }
}

bool CalendarGroupStackView::monthViewWillRangeSelectItem(int year, int month, int first, int last, bool toggle,
                                                          int focus, bool append)
{
    (void)toggle;
    // Selects a range that may cross months, on behalf of the month that was clicked. True means
    // the stack has made the selection. A nested request, which selectOfRange below can cause,
    // gets false and changes nothing here.
    if (m_rangeSelecting)
        return false;
    m_rangeSelecting = true;
    // With no anchor yet the range starts in the first month of the stack, and further down at its
    // cell 0 if that month has no base cell.
    if (m_baseMonthIndex < 0)
        m_baseMonthIndex = 0;
    const int h = indexAtYear(year, month);
    const CalendarMonthViewObjectPtr asking = objectAtIndex(h);
    if (!asking) {
        m_rangeSelecting = false;
        return false;
    }
    int fromMonth = h;
    int toMonth = h;
    int fromCell = first;
    int toCell = last;
    if (!append) {
        const int b = m_baseMonthIndex;
        m_startMonthIndex = m_endMonthIndex = b;
        const CalendarMonthViewObjectPtr base = objectAtIndex(b);
        if (base && b == 0 && base->baseItemIndex() < 0)
            base->setBaseItemIndex(0);
        const int a = base ? base->baseItemIndex() : 0;
        // The range runs from the anchor cell to the focus cell, whichever comes first. With the
        // anchor in month 2 at cell 10, a click in month 4 at cell 5 gives 2/10 to 4/5, and one in
        // month 1 at cell 20 gives 1/20 to 2/10.
        if (b <= h) {
            fromMonth = b;
            fromCell = a;
            toMonth = h;
            toCell = focus;
        } else {
            fromMonth = h;
            fromCell = focus;
            toMonth = b;
            toCell = a;
        }
        // Months of an earlier, longer range would otherwise stay selected. The asking month is
        // left out, as its selection is set again in the loop below.
        if (fromMonth != toMonth) {
            const QStringList keys = m_selectedDates.keys();
            for (const QString& key : keys) {
                int y = 0;
                int m = 0;
                if (keyMonth(key, &y, &m)) {
                    if (const CalendarMonthViewObjectPtr other = objectAtIndex(indexAtYear(y, m))) {
                        if (other != asking)
                            other->clearSelection();
                    }
                }
            }
        }
    } else {
        if (m_startMonthIndex < 0 || m_endMonthIndex < 0)
            m_startMonthIndex = m_endMonthIndex = m_baseMonthIndex;
        // An appended range only grows. A month before the range is taken from the focus cell to
        // its last day, one after it from day 1 to the focus cell. With a range of month 2 alone,
        // a click in month 4 extends it to months 2 to 4.
        if (h < m_startMonthIndex) {
            m_startMonthIndex = h;
            asking->setMinItemIndex(focus);
            asking->setMaxItemIndex(asking->indexAtDay(qint32(asking->lastDay())));
        } else if (h > m_endMonthIndex) {
            m_endMonthIndex = h;
            asking->setMinItemIndex(asking->indexAtDay(1));
            asking->setMaxItemIndex(focus);
        }
        fromMonth = m_startMonthIndex;
        toMonth = m_endMonthIndex;
        const CalendarMonthViewObjectPtr start = objectAtIndex(fromMonth);
        const CalendarMonthViewObjectPtr end = objectAtIndex(toMonth);
        fromCell = start ? start->minItemIndex() : 0;
        toCell = end ? end->maxItemIndex() : 0;
    }
    // Inside one month the cells passed by the asking month are used, not the ones worked out
    // above.
    if (fromMonth == toMonth) {
        asking->selectOfRange(first, last, false, focus, append);
        m_rangeSelecting = false;
        return true;
    }
    // The anchor cell lives in the base month alone; another month that asks must not keep one of
    // its own.
    asking->setBaseItemIndex(h == m_baseMonthIndex ? asking->baseItemIndex() : -1);
    for (int index = fromMonth; index <= toMonth; ++index) {
        const CalendarMonthViewObjectPtr object = objectAtIndex(index);
        if (!object)
            continue;
        // The focus cell goes to the asking month, and the others get -1. The first month is then
        // selected from fromCell to its end, the last from its start to toCell, and those in
        // between in full.
        const int cellFocus = index == h ? focus : -1;
        if (index == fromMonth)
            object->selectOfRange(std::max(fromCell, 0), object->itemCount() - 1, false, cellFocus, append);
        else if (index == toMonth)
            object->selectOfRange(0, std::max(toCell, 0), false, cellFocus, append);
        else
            object->selectOfRange(0, object->itemCount() - 1, false, cellFocus, append);
    }
    // Comes after the loop, so that the focus ends in the asking month whatever the other months
    // did while being selected.
    if (focus >= 0)
        asking->focusAtIndex(focus);
    m_rangeSelecting = false;
    return true;
}

void CalendarGroupStackView::monthViewDidClearSelection(int year, int month)
{
    (void)year;
    (void)month;
    // The selection is cleared in all the months that have one, not just in the reporting month.
    // The keys are copied because clearSelection can change the map meanwhile.
    const QStringList keys = m_selectedDates.keys();
    for (const QString& key : keys) {
        int y = 0;
        int m = 0;
        if (keyMonth(key, &y, &m)) {
            if (const CalendarMonthViewObjectPtr object = objectAtIndex(indexAtYear(y, m)))
                object->clearSelection();
        }
    }
    m_selectedDates.clear();
}

void CalendarGroupStackView::monthViewDidItemCountChange()
{
    if (m_groupViewController)
        m_groupViewController->updateInfoView();
}

QList<QDate> CalendarGroupStackView::selectedDates() const
{
    QList<QDate> dates;
    for (auto it = m_selectedDates.begin(); it != m_selectedDates.end(); ++it) {
        int year = 0;
        int month = 0;
        if (!keyMonth(it.key(), &year, &month))
            continue;
        QList<int> days = it.value().values();
        // A QSet has no order, so the days of a month are sorted before they are added.
        std::sort(days.begin(), days.end());
        for (const int day : days)
            dates.append(QDate(year, month, day));
    }
    return dates;
}

QDate CalendarGroupStackView::focusDate() const
{
    // Gives an invalid date when no month has the focus or the focused cell lies outside the
    // month.
    const CalendarMonthViewObjectPtr month = objectAtIndex(m_focusedMonthIndex);
    if (!month || month->focusedDay() == 0)
        return {};
    return QDate(month->year(), month->month(), month->focusedDay());
}

// Prefers the focused day if it is also selected, falls back to the first selected one, and is
// invalid without a selection.
QDate CalendarGroupStackView::focusSelectedDate() const
{
    const QList<QDate> dates = selectedDates();
    const QDate focus = focusDate();
    if (focus.isValid() && dates.contains(focus))
        return focus;
    return dates.isEmpty() ? QDate() : dates.first();
}

void CalendarGroupStackView::selectAll()
{
    // Works on a single month: the focused one, or the first visible one without a focus. A
    // focused month that is scrolled out of view has no view, and then nothing is selected.
    int index = m_focusedMonthIndex >= 0 ? m_focusedMonthIndex : firstVisibleIndex();
    if (CalendarMonthView* view = monthViewAtIndex(index)) {
        setFocusedMonthIndex(index);
        view->selectAll();
    }
    setFocus();
}

void CalendarGroupStackView::selectAtYear(int year, int month, int day)
{
    const int index = indexAtYear(year, month);
    if (index < 0)
        return;
    scrollAtIndex(index);
    const CalendarMonthViewObjectPtr object = objectAtIndex(index);
    // The month takes the focus before the cell is selected, because monthViewDidSingleSelectItem
    // ignores reports as long as no month has it.
    setFocusedMonthIndex(index);
    object->selectAtIndex(object->indexAtDay(day), false, false);
}

int CalendarGroupStackView::monthViewGetSelectedImageCount() const
{
    int total = 0;
    if (!m_controller)
        return 0;
    for (const QDate& date : selectedDates())
        total += int(m_controller->fileObjectsAtDay(date).size());
    return total;
}

int CalendarGroupStackView::itemImageCountForInfoView() const
{
    // -1 stands for no selected day, which differs from 0 for selected days without files.
    return m_selectedDates.isEmpty() ? -1 : monthViewGetSelectedImageCount();
}

int CalendarGroupStackView::eventItemImageCountForInfoView() const
{
    if (!m_focusEventItemInfo)
        return 0;
    // Asks the catalog on each call; nothing is cached here.
    return int(CalendarDBManager::getEventFileObjects(m_focusEventItemInfo->eventMasterId()).size());
}

void CalendarGroupStackView::updateCalendarItems(const QMap<QString, QSet<int>>& days)
{
    for (auto it = days.begin(); it != days.end(); ++it) {
        int year = 0;
        int month = 0;
        if (!keyMonth(it.key(), &year, &month))
            continue;
        CalendarMonthView* view = monthViewAtIndex(indexAtYear(year, month));
        // Months without a built view are skipped. The view is rearranged once after all its days
        // and not per day.
        if (!view || !view->isCreateCalendar())
            continue;
        for (const int day : it.value())
            view->updateItem(quint32(day));
        view->rearrangeObjects();
    }
}

// ---- Keys ------------------------------------------------------------------------------------------

void CalendarGroupStackView::moveFocusItem(bool extend, int direction, bool focusMove)
{
    // The direction is the index into this table: 0 left, 1 right, 2 up, 3 down. Stepping by date
    // carries over the month's end, so down from 2024-01-29 reaches 2024-02-05. A target outside
    // the loaded months leaves everything as it was.
    static constexpr int steps[] = { -1, 1, -7, 7 };
    if (direction < 0 || direction > 3)
        return;
    const QDate focus = focusDate();
    if (!focus.isValid())
        return;
    const QDate target = focus.addDays(steps[direction]);
    const int index = indexAtYear(target.year(), target.month());
    if (index < 0)
        return;
    // Scrolling comes first, so that the target month has its view by the time the cell is brought
    // into view at the end.
    scrollAt(index);
    const CalendarMonthViewObjectPtr month = objectAtIndex(index);
    const int c = month->indexAtDay(target.day());
    if (!extend) {
        // The cell reached becomes the anchor for a later Shift selection, even when only the
        // focus moves.
        month->setBaseItemIndex(c);
        setFocusedMonthIndex(index);
        if (focusMove) {
            month->focusAtIndex(c);
        } else {
            m_baseMonthIndex = index;
            month->selectAtIndex(c, false, false);
        }
    } else if (focusMove) {
        // A cell that is already selected just takes the focus. Otherwise the range 0 to -1 is
        // empty and the cell goes in as the focus argument alone, with append set so that the
        // existing selection stays.
        if (month->isSelectedAtIndex(c))
            month->focusAtIndex(c);
        else
            month->selectOfRange(0, -1, false, c, true);
    } else if (index == m_baseMonthIndex) {
        // The range spans from the anchor to the cell in either direction: anchor 10 and cell 4
        // give 4 to 10.
        month->selectOfRange(std::min(c, month->baseItemIndex()), std::max(c, month->baseItemIndex()), false, c, false);
    } else {
        month->selectOfRange(0, -1, false, c, false);
    }
    // The month's top is shown; the day reached may lie further down (the last week).
    if (CalendarMonthView* view = monthViewAtIndex(index))
        scrollMonthRectToVisible(month.get(), view->frameOfIndex(c));
}

namespace {

using Direction = CalendarMonthView::Direction;

} // namespace

// Defines a key command with two paths. On the edge of the month that edgeTest checks,
// moveFocusItem crosses into the neighbouring month; elsewhere the month view moves within its own
// grid. Without a focused month in view the key does nothing.
#define CALENDAR_STACK_MOVE(name, edgeTest, extend, direction, focusOnly, inside)                                   \
    void CalendarGroupStackView::name()                                                                               \
    {                                                                                                                 \
        CalendarMonthView* view = monthViewOfFocused();                                                               \
        if (!view)                                                                                                    \
            return;                                                                                                   \
        if (view->edgeTest()) {                                                                                       \
            moveFocusItem(extend, direction, focusOnly);                                                              \
            return;                                                                                                   \
        }                                                                                                             \
        scrollAtIndex(m_focusedMonthIndex);                                                                           \
        inside;                                                                                                       \
    }

// Plain arrows select the cell reached, Ctrl moves the focus alone, and Shift with Ctrl adds to
// the selection. Despite their names, moveToBeginningOfDocument and moveToEndOfDocument move the
// focus one week up or down.
CALENDAR_STACK_MOVE(moveLeft, isFocusFirstIndex, false, 0, false, view->moveSelection(CalendarMonthView::kLeft, false, false))
CALENDAR_STACK_MOVE(moveRight, isFocusLastIndex, false, 1, false, view->moveSelection(CalendarMonthView::kRight, false, false))
CALENDAR_STACK_MOVE(moveUp, isFocusFirstSevenDays, false, 2, false, view->moveSelection(CalendarMonthView::kUp, false, false))
CALENDAR_STACK_MOVE(moveDown, isFocusLastSevenDays, false, 3, false, view->moveSelection(CalendarMonthView::kDown, false, false))
CALENDAR_STACK_MOVE(commandLeftKey, isFocusFirstIndex, false, 0, true, view->moveFocus(CalendarMonthView::kLeft))
CALENDAR_STACK_MOVE(commandRightKey, isFocusLastIndex, false, 1, true, view->moveFocus(CalendarMonthView::kRight))
CALENDAR_STACK_MOVE(moveToBeginningOfDocument, isFocusFirstSevenDays, false, 2, true, view->moveFocus(CalendarMonthView::kUp))
CALENDAR_STACK_MOVE(moveToEndOfDocument, isFocusLastSevenDays, false, 3, true, view->moveFocus(CalendarMonthView::kDown))
CALENDAR_STACK_MOVE(shiftCommandLeftKey, isFocusFirstIndex, true, 0, true, view->moveSelection(CalendarMonthView::kLeft, true, true))
CALENDAR_STACK_MOVE(shiftCommandRightKey, isFocusLastIndex, true, 1, true, view->moveSelection(CalendarMonthView::kRight, true, true))
CALENDAR_STACK_MOVE(shiftCommandUpKey, isFocusFirstSevenDays, true, 2, true, view->moveSelection(CalendarMonthView::kUp, true, true))
CALENDAR_STACK_MOVE(shiftCommandDownKey, isFocusLastSevenDays, true, 3, true, view->moveSelection(CalendarMonthView::kDown, true, true))

#undef CALENDAR_STACK_MOVE

#define CALENDAR_STACK_EXTEND(name, edgeTest, direction, dir)                                                         \
    void CalendarGroupStackView::name()                                                                               \
    {                                                                                                                 \
        CalendarMonthView* view = monthViewOfFocused();                                                               \
        if (!view)                                                                                                    \
            return;                                                                                                   \
        const bool edge = view->edgeTest();                                                                           \
        scrollAtIndex(m_focusedMonthIndex);                                                                           \
        view->moveSelection(dir, true, false);                                                                        \
        if (edge)                                                                                                     \
            moveFocusItem(true, direction, false);                                                                    \
    }

CALENDAR_STACK_EXTEND(moveLeftAndModifySelection, isFocusFirstIndex, 0, CalendarMonthView::kLeft)
CALENDAR_STACK_EXTEND(moveRightAndModifySelection, isFocusLastIndex, 1, CalendarMonthView::kRight)
CALENDAR_STACK_EXTEND(moveUpAndModifySelection, isFocusFirstSevenDays, 2, CalendarMonthView::kUp)
CALENDAR_STACK_EXTEND(moveDownAndModifySelection, isFocusLastSevenDays, 3, CalendarMonthView::kDown)

#undef CALENDAR_STACK_EXTEND

void CalendarGroupStackView::keyPressEvent(QKeyEvent* event)
{
    // While a name is being edited or a rubber band is drawn, the keys are passed on instead of
    // changing the selection underneath.
    if (isRenaming() || m_layerSelection) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool command = modifiers & Qt::ControlModifier;
    const bool both = shift && command;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With a focused event Return and Enter rename it and Space opens; without one all three
        // open.
        if (m_focusEventItemInfo && (event->key() != Qt::Key_Space)) {
            rename();
        } else if (m_groupViewController) {
            m_groupViewController->open();
        }
        return;
    case Qt::Key_F2:
        // Beside Return, as Linux desktops rename.
        if (m_focusEventItemInfo && modifiers == Qt::NoModifier)
            rename();
        // The key is used up even when there is nothing to rename.
        return;
    case Qt::Key_Home:
        scrollToTop();
        return;
    case Qt::Key_End:
        scrollToBottom();
        return;
    case Qt::Key_PageUp:
        scrollPageUp();
        return;
    case Qt::Key_PageDown:
        scrollPageDown();
        return;
    case Qt::Key_Left:
        // The combination is tested first, since with both keys held the single tests for Ctrl and
        // Shift would match as well.
        both ? shiftCommandLeftKey() : command ? commandLeftKey() : shift ? moveLeftAndModifySelection() : moveLeft();
        return;
    case Qt::Key_Right:
        both ? shiftCommandRightKey() : command ? commandRightKey() : shift ? moveRightAndModifySelection() : moveRight();
        return;
    case Qt::Key_Up:
        both ? shiftCommandUpKey() : command ? moveToBeginningOfDocument() : shift ? moveUpAndModifySelection() : moveUp();
        return;
    case Qt::Key_Down:
        both ? shiftCommandDownKey() : command ? moveToEndOfDocument() : shift ? moveDownAndModifySelection() : moveDown();
        return;
    case Qt::Key_A:
        if (command) {
            selectAll();
            return;
        }
        // A without Ctrl goes on to the base class.
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// ---- Event bars ----------------------------------------------------------------------------------

void CalendarGroupStackView::setSelectAndFocusEventItem(const std::optional<CalendarEventItemInfo>& info)
{
    // Passing no value clears the marked bar in the built months. The controller hears of it
    // directly and not through the 100 ms timer.
    m_focusEventItemInfo = info;
    for (auto& [index, view] : m_monthViews)
        view->selectAndFocusAtEventItemInfo(info ? &*info : nullptr);
    if (m_controller)
        m_controller->itemDidSelectionChange();
}

void CalendarGroupStackView::setMouseOverEventItem(const std::optional<CalendarEventItemInfo>& info)
{
    // Two empty values or two bars of the same period count as the same. The equal has_value test
    // comes first, so the dereference behind it happens only when both hold a value.
    const bool same = info.has_value() == m_mouseOverEventItemInfo.has_value()
                      && (!info || info->isSamePeriod(*m_mouseOverEventItemInfo));
    // Stored even for the same period, because the pointer may have moved to another bar of it,
    // with a different month; only the update of the views is skipped.
    m_mouseOverEventItemInfo = info;
    if (same)
        return;
    for (auto& [index, view] : m_monthViews)
        view->mouseOverAtEventItemInfo(info ? &*info : nullptr);
}

bool CalendarGroupStackView::eventsHidden() const
{
    // Without a group controller or a menu the bars count as shown.
    const GXContextMenu* menu = m_groupViewController ? m_groupViewController->contextMenu() : nullptr;
    return menu && menu->eventValue() == 2;
}

void CalendarGroupStackView::showEvents()
{
    for (auto& [index, view] : m_monthViews) {
        // The drag preview goes before the bars are laid out again, so no leftover of it remains
        // beside them.
        view->removeDragEvent();
        view->updateEvents(eventsHidden());
    }
    viewport()->update();
}

bool CalendarGroupStackView::isRenaming() const
{
    // The field is kept after an edit and merely hidden, so its visibility tells whether an edit
    // is running.
    return !m_renameField.isNull() && m_renameField->isVisible();
}

void CalendarGroupStackView::rename()
{
    if (!m_focusEventItemInfo)
        return;
    const int index = indexAtYear(int(m_focusEventItemInfo->year()), int(m_focusEventItemInfo->month()));
    CalendarMonthView* view = monthViewAtIndex(index);
    // A month out of view has no bars to place the field on; scrolling to it builds them. For a
    // month no longer loaded the index is -1, scrollAt does nothing, and the rename is dropped.
    if (!view) {
        scrollAt(index);
        view = monthViewAtIndex(index);
    }
    if (!view)
        return;
    const CalendarEventLabelView* bar = view->eventLabelItemAt(
        m_focusEventItemInfo->eventMasterId(), m_focusEventItemInfo->eventSubId(), m_focusEventItemInfo->eventSubDetailId());
    if (!bar)
        return;
    // Converts the bar from grid to viewport coordinates: the side margin is added to x, the
    // month's top and header height to y, and the scroll offset taken off.
    const QRect frame = bar->frame().translated(kSideMargin, originTopAtIndex(index) + offsetHeight() - scrollOffset());
    // Created at the first rename and reused afterwards; the viewport owns it as its parent.
    if (!m_renameField) {
        m_renameField = new CalendarEventLabelText(viewport());
        m_renameField->setOnEnded([this](const QString& typed) { finishRename(typed); });
    }
    if (m_controller && m_controller->resources() && m_controller->resources()->eventNameMaxLength() > 0)
        m_renameField->setMaxLength(m_controller->resources()->eventNameMaxLength());
    // Keeps its own copy of the item, since the focused event can change before the edit ends. It
    // must be set before beginEditing, as finishRename does nothing without it.
    m_renameItem = m_focusEventItemInfo;
    m_renameField->beginEditing(bar->eventName(), frame.adjusted(0, -1, 0, 1));
}

void CalendarGroupStackView::commitRename()
{
    if (isRenaming())
        m_renameField->endEditing();
}

void CalendarGroupStackView::finishRename(const QString& typed)
{
    if (!m_renameItem)
        return;
    const CalendarEventItemInfo item = *m_renameItem;
    const QString before = m_renameField->wkEventName();
    // Reset before the field is hidden and the focus is moved, because both take the focus from
    // the field and can end the edit a second time. The second call then stops at the check above.
    m_renameItem.reset();
    m_renameField->hide();
    setFocus();
    // Blanks around the name go; an empty name keeps the old one.
    const QString name = GXHelper::correctEventName(typed);
    const CalendarEventMasterObjectPtr master = m_controller ? m_controller->eventMasterObjectFromId(item.eventMasterId())
                                                             : nullptr;
    if (master && !name.isEmpty() && name != before) {
        // The call takes the full set of properties, so the unchanged ones are passed along from
        // the object in memory.
        const StatusCode status = CalendarDBManager::setEventMasterProperties(
            master->eventMasterId(), master->eventType(), master->eventSubType(), name, master->eventColor(),
            master->eventPrimaryFilePath(), master->eventNodeIconPath());
        if (status == kStatusOK) {
            // The object and the bars take the new name only after the catalog has accepted it; on
            // failure they keep the old one, as the catalog does.
            master->setEventName(name);
            renameEventItem(item, name);
        } else {
            CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kCatalogWriteFailed);
        }
    }
    // The event gets the focus back after each finished edit, also when the name was unchanged,
    // empty or not written.
    setSelectAndFocusEventItem(item);
}

void CalendarGroupStackView::renameEventItem(const CalendarEventItemInfo& info, const QString& name)
{
    for (auto& [index, view] : m_monthViews)
        view->renameAtEventItemInfo(info, name);
}

void CalendarGroupStackView::removeEventItem()
{
    if (!m_focusEventItemInfo || !m_controller)
        return;
    // A copy, because the member is reset at the end and can change while the question is open.
    const CalendarEventItemInfo item = *m_focusEventItemInfo;
    const CalendarEventMasterObjectPtr master = m_controller->eventMasterObjectFromId(item.eventMasterId());
    const CalendarEventSubObjectPtr period = master ? master->subObjectWithId(qint32(item.eventSubId())) : nullptr;
    if (!period)
        return;
    // The last argument tells whether this is the event's last period, so that the question can
    // differ for it.
    const QString question = CalendarViewAlert::deletePeriodQuestion(
        master->eventName(), CalendarDays::localDay(period->startDate()), CalendarDays::localDay(period->endDate()),
        master->eventSubObjectArray().size() <= 1);
    if (CalendarViewAlert::askToDelete(question) != 1)
        return;
    QList<QDate> days;
    // First and last day both belong to the period. The list is built and its files are
    // unregistered while the period still exists.
    for (QDate day = CalendarDays::localDay(period->startDate()); day <= CalendarDays::localDay(period->endDate());
         day = day.addDays(1))
        days.append(day);
    unregistEventFileObjestWithDates(days, item.eventMasterId());
    bool masterGone = false;
    if (CalendarDBManager::deleteEventObjects(item.eventMasterId(), qint32(item.eventSubId()), &masterGone) != kStatusOK)
        CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kCatalogWriteFailed);
    setSelectAndFocusEventItem(std::nullopt);
}

void CalendarGroupStackView::startDragEvent(const CalendarEventLabelView& bar, int edge)
{
    m_lastDragStartIndex = m_lastDragEndIndex = 0;
    m_isEventLeftDrag = m_isEventRightDrag = false;
    if (edge == CalendarEventLabelView::kStartEdge)
        m_isEventLeftDrag = true;
    else if (edge == CalendarEventLabelView::kEndEdge)
        m_isEventRightDrag = true;
    else
        return;
    // Holds a copy and not a pointer, since the month's view and its bars can be destroyed when
    // the drag scrolls it out of view. The copy also keeps the original dates that the preview and
    // endDragEvent start from.
    m_srcEventItem = std::make_unique<CalendarEventLabelView>(bar);
}

// Gives an invalid date between months, over a header, or on a cell outside the month, and also
// when the dragged bar's own month is no longer loaded.
QDate CalendarGroupStackView::dateAtEventDragPoint(const QPoint& documentPoint) const
{
    if (!m_srcEventItem || indexAtYear(int(m_srcEventItem->year()), int(m_srcEventItem->month())) < 0)
        return {};
    const int index = indexAtPoint(documentPoint);
    const CalendarMonthViewObjectPtr month = objectAtIndex(index);
    if (!month)
        return {};
    const QPoint grid = gridPointFromDocument(index, documentPoint);
    const quint32 day = month->dayAtPoint(QPointF(grid));
    return day == 0 ? QDate() : QDate(month->year(), month->month(), int(day));
}

void CalendarGroupStackView::draggingEvent(const QPoint& documentPoint)
{
    const QDate d = dateAtEventDragPoint(documentPoint);
    if (!d.isValid() || !m_srcEventItem || (!m_isEventLeftDrag && !m_isEventRightDrag))
        return;
    viewport()->setCursor(Qt::SizeHorCursor);
    // Both dates are worked out anew from the original period on each move, so pulling the pointer
    // back undoes an earlier extension.
    m_dragEventStartDate = QDate();
    m_dragEventEndDate = QDate();
    const QDate start = m_srcEventItem->startYMD();
    const QDate end = m_srcEventItem->endYMD();
    // The start stays fixed. For a period from the 10th to the 14th, the 8th gives one day, the
    // 10th; the 12th gives 10 to 12; and the 18th gives 10 to 18, unless a day after the 14th is
    // blocked. The left end below mirrors this.
    if (m_isEventRightDrag) {
        m_dragEventStartDate = start;
        if (d < start) {
            m_dragEventEndDate = start;
        } else {
            m_dragEventEndDate = d;
            // Only growth is checked, as a shrinking period enters no new days.
            if (end < d && !dragEventRangeCorrect(end, d))
                return;
        }
    } else {
        m_dragEventEndDate = end;
        if (d > end) {
            m_dragEventStartDate = end;
        } else {
            m_dragEventStartDate = d;
            if (d < start && !dragEventRangeCorrect(start, d))
                return;
        }
    }
    dragDrawEvent();
}

// Walks the months from the old end of the period to the target day and cuts the dragged date back
// at the first blocked day. A cut still returns true; false means that a month was not loaded or
// no drag is running.
bool CalendarGroupStackView::dragEventRangeCorrect(const QDate& source, const QDate& target)
{
    const int from = indexAtYear(source.year(), source.month());
    const int to = indexAtYear(target.year(), target.month());
    if (from < 0 || to < 0 || !m_srcEventItem)
        return false;
    // Within one month the step is 1 whichever way the end is dragged, so src can be larger than
    // dst there.
    const int step = to >= from ? 1 : -1;
    for (int index = from;; index += step) {
        const CalendarMonthViewObjectPtr month = objectAtIndex(index);
        // From January 30 to March 3 the pieces are January 30 to 31, all of February, and March 1
        // to 3. Going back from March 3 to January 30 each piece runs downwards, from 3 to 1, from
        // February's last day to 1, and from 31 to 30.
        quint32 src = step > 0 ? 1 : month->lastDay();
        quint32 dst = step > 0 ? month->lastDay() : 1;
        if (index == from)
            src = quint32(source.day());
        if (index == to)
            dst = quint32(target.day());
        quint32 stop = 0;
        if (!CalendarMonthView::isPossibleEventDrag(m_controller, *month, m_srcEventItem->eventMasterId(), src, dst, &stop)) {
            // The period ends the day before the obstacle or starts the day after it. Date
            // arithmetic covers the month's edge: blocked on February 1, a dragged end becomes
            // January 31.
            const QDate blocked(month->year(), month->month(), int(stop));
            if (m_isEventRightDrag)
                m_dragEventEndDate = blocked.addDays(-1);
            else
                m_dragEventStartDate = blocked.addDays(1);
            break;
        }
        if (index == to)
            break;
    }
    return true;
}

void CalendarGroupStackView::dragDrawEvent()
{
    if (!m_srcEventItem)
        return;
    int a = indexAtYear(m_dragEventStartDate.year(), m_dragEventStartDate.month());
    int b = indexAtYear(m_dragEventEndDate.year(), m_dragEventEndDate.month());
    // A period can begin before the first loaded month or end after the last one; the preview then
    // runs from the first or to the last month of the stack.
    if (a < 0)
        a = 0;
    if (b < 0)
        b = count() - 1;
    for (auto& [index, view] : m_monthViews) {
        // Months the preview no longer reaches must drop theirs, or it would stay behind when the
        // drag is pulled back.
        if (index >= a && index <= b)
            view->createDragEvents(*m_srcEventItem, m_dragEventStartDate, m_dragEventEndDate);
        else
            view->removeDragEvent();
    }
    m_lastDragStartIndex = a;
    m_lastDragEndIndex = b;
    viewport()->update();
}

void CalendarGroupStackView::endDragEvent()
{
    m_isEventLeftDrag = m_isEventRightDrag = false;
    viewport()->unsetCursor();
    if (!m_srcEventItem)
        return;
    // A copy that outlives the reset of m_srcEventItem further down, as the ids are needed after
    // it.
    const CalendarEventLabelView source = *m_srcEventItem;
    const QDate newStart = m_dragEventStartDate;
    const QDate newEnd = m_dragEventEndDate;
    // A press on a bar's end without a move leaves both dates invalid, and nothing is written.
    if (newStart.isValid() && newEnd.isValid() && m_controller) {
        const QDate oldStart = source.startYMD();
        const QDate oldEnd = source.endYMD();
        QList<QDate> lost;
        QList<QDate> gained;
        // Lists the days from first to last inclusive, and none when the first lies after the
        // last.
        auto span = [](const QDate& from, const QDate& to) {
            QList<QDate> days;
            for (QDate day = from; day <= to; day = day.addDays(1))
                days.append(day);
            return days;
        };
        // Both ends can move only one at a time, but a clamped drag can still shrink one end
        // while the other stays: take every changed side.
        if (newStart > oldStart)
            lost += span(oldStart, newStart.addDays(-1));
        // With an old period of 10 to 14, a new one of 10 to 12 loses 13 and 14, while 10 to 16
        // gains 15 and 16.
        if (oldEnd > newEnd)
            lost += span(newEnd.addDays(1), oldEnd);
        if (newStart < oldStart)
            gained += span(newStart, oldStart.addDays(-1));
        if (oldEnd < newEnd)
            gained += span(oldEnd.addDays(1), newEnd);
        // A day already in another period of the same event keeps its files.
        auto inOtherPeriod = [&](const QDate& day) {
            // Compares the master id and the sub id, so the dragged period itself does not count
            // as another one.
            for (const CalendarEventSubObjectPtr& period : m_controller->eventSubObjectsAtDay(day)) {
                if (period->eventMasterId() == source.eventMasterId() && quint32(period->eventSubId()) != source.eventSubId())
                    return true;
            }
            return false;
        };
        // Applied to both lists: a gained day covered by another period already has its files
        // registered, and a lost one must keep them for that period.
        gained.erase(std::remove_if(gained.begin(), gained.end(), inOtherPeriod), gained.end());
        lost.erase(std::remove_if(lost.begin(), lost.end(), inOtherPeriod), lost.end());
        if (!lost.isEmpty() || !gained.isEmpty()) {
            // Lost files are taken off before gained ones are put on, and the period's new dates
            // are written last.
            unregistEventFileObjestWithDates(lost, source.eventMasterId());
            registEventFileObjestWithDates(gained, source.eventMasterId());
            const QVariantList ranges { CalendarDays::range(newStart, newEnd) };
            if (CalendarDBManager::updateEventPeriodWithMasterId(source.eventMasterId(), qint32(source.eventSubId()), ranges)
                != kStatusOK)
                CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kCatalogWriteFailed);
        }
    }
    // The dates and the source bar must be cleared before showEvents and later scrolling, since
    // virtualizingSubviews draws the preview in new month views as long as they are set.
    m_dragEventStartDate = QDate();
    m_dragEventEndDate = QDate();
    for (auto& [index, view] : m_monthViews)
        view->removeDragEvent();
    m_srcEventItem.reset();
    setSelectAndFocusEventItem(source.calendarEventItemInfo());
    showEvents();
}

void CalendarGroupStackView::registEventFileObjestWithDates(const QList<QDate>& dates, quint32 masterId)
{
    // Gathers the files of all the days and registers them in one catalog call; no days or no
    // files means no call.
    if (!m_controller || dates.isEmpty())
        return;
    CalendarFileObjectList files;
    for (const QDate& day : dates)
        files += m_controller->fileObjectsAtDay(day);
    if (!files.isEmpty())
        CalendarDBManager::registerEventFileObjects(masterId, m_controller->filePathArrayWithFileObjects(files));
}

void CalendarGroupStackView::unregistEventFileObjestWithDates(const QList<QDate>& dates, quint32 masterId)
{
    if (!m_controller || dates.isEmpty())
        return;
    CalendarFileObjectList files;
    for (const QDate& day : dates)
        files += m_controller->fileObjectsAtDay(day);
    if (!files.isEmpty())
        CalendarDBManager::unregisterEventFileObjects(masterId, m_controller->filePathArrayWithFileObjects(files));
}

// Waits until the event loop runs again, so the view is not switched from within this widget's own
// mouse handler. The timer belongs to qApp and can outlive the widget, and the QPointer drops the
// call if the widget is gone by then.
void CalendarGroupStackView::openDayLater(int year, int month, int day)
{
    QPointer<CalendarGroupStackView> self(this);
    CalendarViewController* controller = m_controller;
    QTimer::singleShot(0, qApp, [self, controller, year, month, day] {
        if (self && controller)
            controller->showDetailViewAt(year, month, day);
    });
}

// Deferred in the same way as openDayLater.
void CalendarGroupStackView::openEventLater(quint32 masterId)
{
    QPointer<CalendarGroupStackView> self(this);
    CalendarViewController* controller = m_controller;
    QTimer::singleShot(0, qApp, [self, controller, masterId] {
        if (self && controller)
            controller->showEventViewAt(masterId);
    });
}

// ---- Coordinates ---------------------------------------------------------------------------------

QPoint CalendarGroupStackView::documentPointFromViewport(const QPoint& point) const
{
    return QPoint(point.x(), point.y() + scrollOffset());
}

// Takes the side margin and the month's top and header off a document point. The result is
// negative over the header or the left margin, which mouseOverAtViewportPoint uses to tell them
// from cells.
QPoint CalendarGroupStackView::gridPointFromDocument(int index, const QPoint& documentPoint) const
{
    return QPoint(documentPoint.x() - kSideMargin, documentPoint.y() - originTopAtIndex(index) - offsetHeight());
}

// ---- Pointer -------------------------------------------------------------------------------------

void CalendarGroupStackView::pressAt(QMouseEvent* event, int clickCount)
{
    // Taking the focus can already end a running rename; the check after it covers the case where
    // the field is still open.
    setFocus();
    if (isRenaming())
        commitRename();
    // Switched on for the length of the press and off again at both exits; a new early return has
    // to switch it off too.
    if (m_controller)
        m_controller->jumpStopWhenTextDidEndEditing(true);
    const QPoint document = documentPointFromViewport(event->position().toPoint());
    // What is stored here drives the move and release handlers. The flags are reset so that an
    // earlier gesture which never got its release cannot continue.
    m_pressMonthIndex = indexAtPoint(document);
    m_pressDocumentPoint = document;
    m_pressClickCount = clickCount;
    m_pressOnBar = false;
    m_barEdgeDrag = false;
    m_layerSelection = false;
    CalendarMonthView* view = monthViewAtIndex(m_pressMonthIndex);
    if (!view) {
        if (m_controller)
            m_controller->jumpStopWhenTextDidEndEditing(false);
        return;
    }
    const QPoint grid = gridPointFromDocument(m_pressMonthIndex, document);
    // Bars lie over the day cells, so they are tested first.
    if (CalendarEventLabelView* bar = view->eventItemAtMousePoint(grid)) {
        m_pressOnBar = true;
        // Days and an event are not selected together: taking the bar clears the selected days and
        // the focused cell.
        view->clearAllSelection();
        view->setDragMode(CalendarMonthView::kDragIdle);
        monthViewDidClearFocus();
        setSelectAndFocusEventItem(bar->calendarEventItemInfo());
        const int edge = bar->edgeAtPoint(grid);
        // A double click does not start a resize, so its release reaches the branch that opens the
        // event.
        if (edge != CalendarEventLabelView::kNoEdge && clickCount < 2) {
            startDragEvent(*bar, edge);
            m_barEdgeDrag = true;
        }
    } else {
        view->mouseDown(grid, event->modifiers(), clickCount);
    }
    if (m_controller)
        m_controller->jumpStopWhenTextDidEndEditing(false);
}

void CalendarGroupStackView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressAt(event, 1);
}

void CalendarGroupStackView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so the press state has to be recorded here
    // as well.
    if (event->button() == Qt::LeftButton)
        pressAt(event, 2);
}

void CalendarGroupStackView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint document = documentPointFromViewport(event->position().toPoint());
    // Without the left button this is a hover: it updates the highlighted cell or bar and sets the
    // cursor.
    if (!(event->buttons() & Qt::LeftButton)) {
        mouseOverAtViewportPoint(event->position().toPoint());
        // The resize cursor over a bar's draggable end.
        const int index = indexAtPoint(document);
        const CalendarMonthView* view = monthViewAtIndex(index);
        const QPoint grid = gridPointFromDocument(index, document);
        const CalendarEventLabelView* bar = view ? view->eventItemAtMousePoint(grid) : nullptr;
        if (bar && bar->edgeAtPoint(grid) != CalendarEventLabelView::kNoEdge)
            viewport()->setCursor(Qt::SizeHorCursor);
        else
            viewport()->unsetCursor();
        return;
    }
    if (m_barEdgeDrag) {
        // Keep the pointer's month in view while dragging past the edges.
        const int y = event->position().toPoint().y();
        if (y < 0)
            scrollToOffset(scrollOffset() - 20);
        else if (y > viewport()->height())
            scrollToOffset(scrollOffset() + 20);
        // The point is converted again, because the scroll above can have changed the offset since
        // document was computed.
        draggingEvent(documentPointFromViewport(event->position().toPoint()));
        return;
    }
    // A bar pressed away from its draggable ends cannot be dragged, and the move must not start a
    // rubber band beneath it.
    if (m_pressOnBar)
        return;
    CalendarMonthView* view = monthViewAtIndex(m_pressMonthIndex);
    if (!view)
        return;
    // Small movements during a click must not become a drag. The distance is measured from the
    // press point on each move.
    if ((document - m_pressDocumentPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    if (view->dragMode() == CalendarMonthView::kDragFilesArmed) {
        // Uses the press point, as the pointer may have left the pressed cell before the threshold
        // was passed.
        const QPoint grid = gridPointFromDocument(m_pressMonthIndex, m_pressDocumentPoint);
        const int index = view->indexOfPoint(grid, false);
        const int day = view->monthObject()->dayAtIndex(index);
        const QDate date(view->monthObject()->year(), view->monthObject()->month(), day);
        // Files are dragged only from a selected day; otherwise the mode goes idle and later moves
        // of this press do nothing.
        if (day == 0 || !selectedDates().contains(date)) {
            view->setDragMode(CalendarMonthView::kDragIdle);
            return;
        }
        startFilesDrag(view);
        return;
    }
    if (view->dragMode() == CalendarMonthView::kDragButtonDown) {
        // The rubber band, inside the month where it started.
        if (!m_layerSelection) {
            // Set at the first move past the threshold, so the old selection is cleared and the
            // anchor placed once per band. It also blocks the keys until the release.
            m_layerSelection = true;
            CalendarMonthViewObject* month = view->monthObject();
            bool over = false;
            view->clearAllSelection();
            setFocusedMonthIndex(m_pressMonthIndex);
            m_baseMonthIndex = m_pressMonthIndex;
            month->setBaseItemIndex(view->indexOfPoint(gridPointFromDocument(m_pressMonthIndex, m_pressDocumentPoint), true, &over));
            month->setBaseItemColOver(over);
        }
        const QPoint from = gridPointFromDocument(m_pressMonthIndex, m_pressDocumentPoint);
        const QPoint to = gridPointFromDocument(m_pressMonthIndex, document);
        // The band may be drawn up or to the left, so the rectangle is normalized; the pointer's
        // end is passed separately because that step loses it.
        view->continuousSelectByRect(QRect(from, to).normalized(), to);
    }
}

void CalendarGroupStackView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint document = documentPointFromViewport(event->position().toPoint());
    // Tested before m_pressOnBar, which is also set during a resize.
    if (m_barEdgeDrag) {
        m_barEdgeDrag = false;
        endDragEvent();
        return;
    }
    if (m_pressOnBar) {
        m_pressOnBar = false;
        if (m_pressClickCount == 2 && m_focusEventItemInfo)
            openEventLater(m_focusEventItemInfo->eventMasterId());
        return;
    }
    // The band has already selected its days during the move, so the release only ends it and does
    // not count as a click.
    if (m_layerSelection) {
        m_layerSelection = false;
        m_layerSelected = false;
        if (CalendarMonthView* view = monthViewAtIndex(m_pressMonthIndex))
            view->setDragMode(CalendarMonthView::kDragIdle);
        return;
    }
    CalendarMonthView* view = monthViewAtIndex(m_pressMonthIndex);
    if (!view)
        return;
    const QPoint grid = gridPointFromDocument(m_pressMonthIndex, document);
    // The second click opens the day on release. A cell outside the month has day 0 and opens
    // nothing.
    if (m_pressClickCount == 2) {
        const int index = view->indexOfPoint(grid, false);
        const int day = view->monthObject()->dayAtIndex(index);
        view->setDragMode(CalendarMonthView::kDragIdle);
        if (day != 0)
            openDayLater(view->monthObject()->year(), view->monthObject()->month(), day);
        return;
    }
    view->mouseUp(grid, 1);
}

void CalendarGroupStackView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint document = documentPointFromViewport(viewport()->mapFrom(this, event->pos()));
    const int index = indexAtPoint(document);
    setFocus();
    if (CalendarMonthView* view = monthViewAtIndex(index)) {
        const QPoint grid = gridPointFromDocument(index, document);
        // The hover look is removed, because the menu will cover the pointer and no leave event
        // may come in time to do it.
        for (auto& [i, other] : m_monthViews)
            other->clearMouseOver();
        setMouseOverEventItem(std::nullopt);
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        const bool command = modifiers & Qt::ControlModifier;
        const bool shift = modifiers & Qt::ShiftModifier;
        if (CalendarEventLabelView* bar = view->eventItemAtMousePoint(grid)) {
            // Ctrl without Shift leaves the current selection and focus as they are when a bar is
            // clicked.
            if (!command || shift) {
                view->clearAllSelection();
                monthViewDidClearFocus();
                setSelectAndFocusEventItem(bar->calendarEventItemInfo());
            }
        } else {
            view->rightMouseDown(grid, modifiers);
        }
    }
    // Reported directly and not through the timer, so the controller knows the selection before
    // the menu items are validated.
    if (m_controller)
        m_controller->itemDidSelectionChange();
    GXContextMenu* menu = m_groupViewController ? m_groupViewController->contextMenu() : nullptr;
    if (!menu)
        return;
    for (QAction* action : menu->actions())
        action->setEnabled(menu->validateMenuItem(action));
    menu->popup(event->globalPos());
}

void CalendarGroupStackView::mouseOverAtViewportPoint(const QPoint& point)
{
    const QPoint document = documentPointFromViewport(point);
    const int index = indexAtPoint(document);
    // The old month's highlight is removed when the pointer changes months, as the new month's
    // view knows nothing of it.
    if (m_mouseOverMonthIndex != index) {
        if (CalendarMonthView* old = monthViewAtIndex(m_mouseOverMonthIndex))
            old->clearMouseOver();
        m_mouseOverMonthIndex = -1;
    }
    CalendarMonthView* view = monthViewAtIndex(index);
    if (!view)
        return;
    const QPoint grid = gridPointFromDocument(index, document);
    // The header and the side margins belong to the month's block but not to its grid; over them
    // both the cell and the bar highlight go.
    if (grid.y() >= 0 && grid.x() >= 0 && grid.x() < view->gridWidth()) {
        view->mouseOverAtPoint(grid);
        m_mouseOverMonthIndex = index;
    } else {
        view->clearMouseOver();
        setMouseOverEventItem(std::nullopt);
    }
}

void CalendarGroupStackView::leaveEvent(QEvent* event)
{
    if (CalendarMonthView* old = monthViewAtIndex(m_mouseOverMonthIndex))
        old->clearMouseOver();
    m_mouseOverMonthIndex = -1;
    setMouseOverEventItem(std::nullopt);
    QAbstractScrollArea::leaveEvent(event);
}

bool CalendarGroupStackView::viewportEvent(QEvent* event)
{
    // The viewport covers the scrolling area and is the widget the pointer leaves, so its leave
    // event is handed to leaveEvent to clear the highlights.
    if (event->type() == QEvent::Leave) {
        leaveEvent(event);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CalendarGroupStackView::startFilesDrag(CalendarMonthView* view)
{
    if (!m_controller)
        return;
    QStringList paths;
    for (const QDate& date : selectedDates())
        paths += m_controller->filePathArrayWithFileObjects(m_controller->fileObjectsAtDay(date));
    // Days without files give nothing to drag, and the armed mode must not survive the attempt.
    if (paths.isEmpty()) {
        view->setDragMode(CalendarMonthView::kDragIdle);
        return;
    }
    // The selection can cross months, so all the built views show their dragged look and get it
    // taken back after the drop.
    for (auto& [index, other] : m_monthViews)
        other->startItemsDrag();
    auto* data = new QMimeData;
    const QVariantMap payload {
        { QStringLiteral("Source"), QStringLiteral("CALENDAR_GROUP") },
        { QStringLiteral("TypeInfoList"),
          QVariantList { QVariantMap { { QStringLiteral("Type"), QStringLiteral("PathList") },
                                       { QStringLiteral("Content"), paths },
                                       { QStringLiteral("Operation"), QStringLiteral("Copy") } } } },
    };
    GXDragPayload::write(data, payload);
    data->setData(GXCollectionView::kPasteboardType, QByteArray());
    // Besides the program's own payload the paths go in as file URLs, the form in which other
    // applications accept files.
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    // The picture comes from the cell that was pressed, while the count drawn with it covers all
    // the selected days.
    const QPoint grid = gridPointFromDocument(m_pressMonthIndex, m_pressDocumentPoint);
    const int index = view->indexOfPoint(grid, false);
    QImage picture;
    if (const CalendarDayViewController* cell = view->itemAtIndex(index))
        picture = cell->dragImage(view->frameOfIndex(index).size());
    auto* drag = new QDrag(this);
    // The drag object takes over the mime data.
    drag->setMimeData(data);
    if (!picture.isNull()) {
        const QImage image = GXDragImage::imageOfDragOperation(picture, monthViewGetSelectedImageCount());
        drag->setPixmap(QPixmap::fromImage(image));
        drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    }
    // Does not return before the drop or the cancel, so the lines after it clean up in both cases.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    view->setDragMode(CalendarMonthView::kDragIdle);
    for (auto& [i, other] : m_monthViews)
        other->endItemsDrag();
}

// ---- Painting ------------------------------------------------------------------------------------

void CalendarGroupStackView::drawMonthHeader(QPainter* painter, int index, int top) const
{
    const CalendarMonthViewObjectPtr month = objectAtIndex(index);
    const int cell = int(CalendarMonthView::cellSizeForWidth(m_width - 2 * kSideMargin));
    // Neighbouring cells share a one pixel border, so seven of them take six pixels less than
    // seven widths: cells of 100 give 694.
    const int width = 7 * cell - 6;
    const QRect title(kSideMargin, top, width, kTitleHeight);
    QFont font = interfaceFont(13);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(CalendarColors::titleFontColor());
    // Pads the month to two digits, as in "2024 / 03".
    painter->drawText(title.adjusted(4, 0, 0, -2), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("%1 / %2").arg(month->year()).arg(month->month(), 2, 10, QLatin1Char('0')));
    painter->setFont(interfaceFont(11));
    static const char* const keys[] = { "Calendar_00013", "Calendar_00014", "Calendar_00015", "Calendar_00016",
                                        "Calendar_00017", "Calendar_00018", "Calendar_00019" };
    for (int column = 0; column < 7; ++column) {
        // Columns advance by cell - 1 like the grid below; with cells of 100 the last one starts
        // at 594 and ends at 694.
        const QRect box(kSideMargin + column * (cell - 1), top + kTitleHeight, cell, kWeekHeight);
        painter->setPen(CalendarColors::dayCellNormalColor());
        // A one pixel pen draws the right and bottom lines one pixel outside the rectangle, so it
        // is made smaller by one.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->setPen(CalendarColors::weekFontColor());
        painter->drawText(box, Qt::AlignCenter, CalendarBundle::localizedString(QString::fromLatin1(keys[column])));
    }
}

void CalendarGroupStackView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The viewport does not fill its own background, so the exposed area is painted here first.
    painter.fillRect(event->rect(), QColor(30, 30, 30));
    const int first = firstVisibleIndex();
    const int last = lastVisibleIndex();
    if (first < 0)
        return;
    const int offset = scrollOffset();
    for (int index = first; index <= last; ++index) {
        const int top = originTopAtIndex(index) - offset;
        const QRect block(0, top, viewport()->width(), itemHeightAtIndex(index));
        // Months that the exposed area does not touch are skipped.
        if (!block.intersects(event->rect()))
            continue;
        drawMonthHeader(&painter, index, top);
        if (const CalendarMonthView* view = monthViewAtIndex(index)) {
            painter.save();
            const QPoint origin(kSideMargin, top + offsetHeight());
            painter.translate(origin);
            // The painter is moved to the grid's corner and the exposed area the opposite way, so
            // the month view gets both in its own coordinates.
            view->draw(&painter, event->rect().translated(-origin));
            painter.restore();
        }
    }
}

void CalendarGroupStackView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The position is read from the old tops, so it has to be taken before recalcOrigins replaces
    // them.
    const int first = firstVisibleIndex();
    const int within = first >= 0 ? scrollOffset() - originTopAtIndex(first) : 0;
    // At least 1, as it is the divisor below.
    const int oldHeight = first >= 0 ? std::max(1, itemHeightAtIndex(first)) : 1;
    recalcOrigins();
    if (first >= 0)
        scrollToOffset(originTopAtIndex(first) + within * itemHeightAtIndex(first) / oldHeight);
    virtualizingSubviews();
}

void CalendarGroupStackView::scrollContentsBy(int dx, int dy)
{
    (void)dx;
    (void)dy;
    // The name field has a fixed place in the viewport and would stay behind while its bar moves,
    // so the edit is ended with the text typed so far.
    if (isRenaming())
        commitRename();
    // The wheel and the scroll bar come through here without passing scrollToOffset, so the month
    // views have to follow at this point.
    virtualizingSubviews();
    viewport()->update();
}

QList<AccessibleItem> CalendarGroupStackView::accessibleItems()
{
    QList<AccessibleItem> items;
    // Counts the bars per name across the built months, to give each a distinct name: the second
    // bar called Trip becomes "Trip (2)". Bars of different events with the same name share the
    // count.
    QMap<QString, int> pieces;
    const QRect shown = viewport()->rect();
    for (const auto& [index, view] : m_monthViews) {
        const CalendarMonthViewObject* month = view->monthObject();
        // Built months can be partly out of view, so this shift can give rectangles outside the
        // viewport; onScreen tells them apart.
        const QPoint offset(kSideMargin, originTopAtIndex(index) + offsetHeight() - scrollOffset());
        const auto add = [&](const QString& name, const QRect& grid, bool selected) {
            const QRect local = grid.translated(offset);
            AccessibleItem item;
            item.name = name;
            item.rect = QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
            item.hitRect = item.rect;
            item.selected = selected;
            item.onScreen = shown.intersects(local);
            item.ready = true;
            items.append(item);
        };
        // Goes by day and not by cell, which leaves out the grid positions outside the month.
        for (qint32 day = 1; day <= qint32(month->lastDay()); ++day) {
            const qint32 cell = month->indexAtDay(day);
            add(QDate(month->year(), month->month(), day).toString(Qt::ISODate), view->frameOfIndex(cell),
                month->isSelectedAtIndex(cell));
        }
        for (const auto& bar : view->eventItems()) {
            const int n = ++pieces[bar->eventName()];
            add(n == 1 ? bar->eventName() : QStringLiteral("%1 (%2)").arg(bar->eventName()).arg(n), bar->drawFrame(),
                bar->selected());
        }
    }
    return items;
}

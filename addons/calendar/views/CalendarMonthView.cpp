/*
 * Lays out, draws and handles the pointer for one month of a calendar grid, with day cells below
 * and event bars on top. Selection and focus live in the month object, with which the view
 * registers itself; files and periods come from the controller, and scrolling, repainting and
 * hover or focus of events go through the stack. createItems() builds the cells and updateEvents()
 * the bars, and both drop what they built before. Coordinates are local to the month: index 0 is
 * the top left cell and seven indexes make a row.
 */
#include "addons/calendar/views/CalendarMonthView.h"

#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/views/CalendarGroupStackView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The first marks an edge where the period really starts or ends, the second an edge where it was
// cut at a row or month boundary.
constexpr quint32 kShapeEnds = CalendarEventDivisionInfo::kEdgeEnds;
constexpr quint32 kShapeContinues = CalendarEventDivisionInfo::kEdgeContinues;
// A day shows at most this many periods.
constexpr int kMaxEventsPerDay = 4;

// Numbers months consecutively across years so that they compare as plain integers: December 2023
// is 24287 and January 2024 is 24288.
int monthNumber(int year, int month)
{
    return year * 12 + month - 1;
}

} // namespace

CalendarMonthView::CalendarMonthView(CalendarViewController* controller, CalendarGroupStackView* stack,
                                     const CalendarMonthViewObjectPtr& month)
    : m_controller(controller)
    , m_stack(stack)
    , m_month(month)
{
    m_month->setMonthView(this);
}

CalendarMonthView::~CalendarMonthView()
{
    // Another view may have registered with the same month since. Clearing the pointer without
    // this check would cut that view off.
    if (m_month->monthView() == this)
        m_month->setMonthView(nullptr);
}

// ---- Geometry ------------------------------------------------------------------------------

quint32 CalendarMonthView::cellSizeForWidth(double width)
{
    // Neighbouring cells share a border line, so a cell is one pixel wider than the step between
    // cells. A width of 705 gives (705 - 5) / 7 = 100 and thus a cell of 101. The floor of 2 keeps
    // the step at one pixel or more, even for a width of zero.
    const double cell = std::trunc((width - 5) / 7) + 1;
    return cell < 2 ? 2 : quint32(cell);
}

int CalendarMonthView::gridHeight(quint32 cellHeight, int rows)
{
    // Rows share their border lines too, which leaves one closing pixel, and 20 more pixels lie
    // below the grid. Five rows of 101 give 500 + 1 + 20 = 521.
    return (int(cellHeight) - 1) * rows + 1 + 20;
}

QRect CalendarMonthView::cellFrame(quint32 cellWidth, quint32 cellHeight, int index)
{
    // With cells of 101, index 9 is column 2 of row 1, at x 200 and y 100. Its last pixel column,
    // 300, is also the first one of index 10.
    const int column = index % 7;
    const int row = index / 7;
    return QRect(column * (int(cellWidth) - 1), row * (int(cellHeight) - 1), int(cellWidth), int(cellHeight));
}

QRect CalendarMonthView::eventFrameRect(quint32 cellWidth, quint32 cellHeight, quint32 startCol, quint32 endCol,
                                        quint32 row, quint32 order)
{
    // Columns are inclusive and the bar stays clear of the border lines. With cells of 101,
    // columns 2 to 4, row 1 and order 2 give x 202, y 100 + 16 = 116 and width 297, so the bar
    // ends at 498, before the line at 500.
    const int w = int(cellWidth) - 1;
    const int x = int(startCol) * w + 2;
    // A period without a free row is put far below the grid, out of sight.
    const qint64 lane = order >= 1 && order <= quint32(kMaxEventsPerDay) ? qint64(order) - 1 : 100000;
    const int y = int(qint64(row) * (qint64(cellHeight) - 1) + 16 * lane);
    const int width = (int(endCol) - int(startCol) + 1) * w - 3;
    return QRect(x, y, width, CalendarEventLabelView::kBarHeight);
}

// Cuts a period into one piece per grid row it touches in this month. If rows start on the 8th,
// 15th and 22nd, a period from the 5th to the 16th gives 5-7, 8-14 and 15-16; just the outer edges
// of the first and last piece get the end shape. An invalid or reversed period, or one outside the
// month, gives an empty list.
QList<CalendarEventDivisionInfo> CalendarMonthView::makeEventDivisionInfoArray(const CalendarMonthViewObject& month,
                                                                               const QDate& start, const QDate& end)
{
    QList<CalendarEventDivisionInfo> pieces;
    if (!start.isValid() || !end.isValid() || end < start)
        return pieces;
    const int self = monthNumber(month.year(), month.month());
    const int first = monthNumber(start.year(), start.month());
    const int last = monthNumber(end.year(), end.month());
    if (self < first || self > last)
        return pieces;
    // A period that began in an earlier month enters on day 1 with a continuing edge, and one that
    // runs on into a later month leaves on the last day in the same way.
    quint32 day = self == first ? quint32(start.day()) : 1;
    quint32 startShape = self == first ? kShapeEnds : kShapeContinues;
    const quint32 lastDay = self == last ? quint32(end.day()) : month.lastDay();
    const quint32 finalShape = self == last ? kShapeEnds : kShapeContinues;
    for (;;) {
        const quint32 nextMonday = month.nextMonday(day);
        quint32 pieceEnd;
        quint32 endShape;
        // A period that ends on the last day of a row is final here, not cut: with lastDay 7 and
        // the next row starting on the 8th, 7 < 8 holds and the piece gets the real end shape.
        const bool final = nextMonday == CalendarMonthViewObject::kNoNextRow || lastDay < nextMonday;
        if (final) {
            pieceEnd = lastDay;
            endShape = finalShape;
        } else {
            pieceEnd = nextMonday - 1;
            endShape = kShapeContinues;
        }
        const QPoint from = month.rowXcolAtDay(day);
        const QPoint to = month.rowXcolAtDay(pieceEnd);
        pieces.append(CalendarEventDivisionInfo(quint32(from.x()), quint32(to.x()), quint32(from.y()), startShape, endShape));
        if (final)
            break;
        // The loop relies on nextMonday() returning a day later than the one passed in; otherwise
        // it would not advance.
        day = nextMonday;
        startShape = kShapeContinues;
    }
    return pieces;
}

void CalendarMonthView::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    rearrangeObjects();
}

int CalendarMonthView::height() const
{
    return gridHeight(m_month->itemHeight(), m_month->row());
}

int CalendarMonthView::gridWidth() const
{
    // Seven cells share six border lines, so cells of 101 give 707 - 6 = 701.
    return 7 * int(m_month->itemWidth()) - 6;
}

// Brings sizes, orders and bar frames back in step. Day cells need no layout, because their frames
// are computed from the index when needed, but bars store a frame and must be laid out again after
// a change of cell size or order.
void CalendarMonthView::rearrangeObjects()
{
    const quint32 cell = cellSizeForWidth(m_width);
    m_month->setItemWidth(cell);
    m_month->setItemHeight(cell);
    for (auto& bar : m_eventItems) {
        // The order depends on the other periods too, so it is asked for again instead of kept. A
        // negative result would become a huge unsigned number, which eventFrameRect() treats as
        // having no free row.
        if (m_controller)
            bar->setOrder(quint32(m_controller->eventOrderWithMasterId(bar->eventMasterId(), qint32(bar->eventSubId()))));
        // State 1 marks bars that a drag preview stands in for; drawing and hit testing pass over
        // them too.
        if (bar->dragState() != 1)
            layOutBar(bar.get());
    }
    for (auto& bar : m_dragEvents)
        layOutBar(bar.get());
    update(QRect());
}

void CalendarMonthView::layOutBar(CalendarEventLabelView* bar) const
{
    bar->setFrame(eventFrameRect(m_month->itemWidth(), m_month->itemHeight(), bar->startCol(), bar->endCol(), bar->row(),
                                 bar->order()));
}

// ---- Day cells -------------------------------------------------------------------------------

void CalendarMonthView::createItems()
{
    // One cell is made per grid position, including the blank ones before day 1 and after the last
    // day, which get day 0.
    m_items.clear();
    const QDate endDay = m_controller ? m_controller->calendarEnd() : QDate();
    const int weekday = int(m_month->weekdayOfTopDay());
    const int cells = m_month->itemCount();
    CalendarPrimaryImageQueue* queue = m_stack ? m_stack->primaryImageQueue() : nullptr;
    for (int position = 1; position <= cells; ++position) {
        // Positions count from 1. With a weekday of 2 and 31 days, position 3 is day 1 and
        // position 33 is day 31; positions 1, 2 and 34 onwards are blank.
        const int number = position - weekday;
        const quint32 day = number <= 0 || quint32(number) > m_month->lastDay() ? 0 : quint32(number);
        QString path;
        int count = 0;
        if (day != 0 && m_controller) {
            const QDate date(m_month->year(), m_month->month(), int(day));
            // Days after the controller's end date keep their number but get no image and a count
            // of 0. An invalid end date sets no limit.
            if (!endDay.isValid() || date <= endDay) {
                const CalendarFileObjectList files = m_controller->fileObjectsAtDay(date);
                count = int(files.size());
                if (!files.isEmpty())
                    path = m_controller->filePathArrayWithFileObjects({ files.first() }).value(0);
            }
        }
        auto cell = std::make_unique<CalendarDayViewController>();
        const int index = position - 1;
        // The handler keeps the index, not a frame, so a cell that changes after a resize still
        // repaints the right area.
        cell->setChangedHandler([this, index] { update(frameOfIndex(index)); });
        cell->setPrimaryImageQueue(queue);
        cell->createDay(day, path, count);
        cell->setYear(quint32(m_month->year()));
        cell->setMonth(quint32(m_month->month()));
        // This picks the blank cell directly after the last day. If the last day fills the last
        // position, no cell gets the flag.
        cell->setIsDrawRightLine(number == int(m_month->lastDay()) + 1);
        // Selection and focus are held by the month object, so they are put back on the new cells
        // here.
        cell->setSelected(m_month->isSelectedAtIndex(index));
        cell->setFocused(m_month->focusedIndex() == index);
        // Cells are added in position order, which makes the vector index equal to the grid index
        // that itemAtIndex() and draw() rely on.
        m_items.push_back(std::move(cell));
    }
    m_isCreateCalendar = true;
}

void CalendarMonthView::updateItems()
{
    for (quint32 day = 1; day <= m_month->lastDay(); ++day)
        updateItem(day);
}

void CalendarMonthView::updateItem(quint32 day)
{
    CalendarDayViewController* cell = itemAtDay(day);
    if (!cell || !m_controller)
        return;
    const QDate date(m_month->year(), m_month->month(), int(day));
    const CalendarFileObjectList files = m_controller->fileObjectsAtDay(date);
    // The path is set even when the count is unchanged, because the first file of the day may be a
    // different one. The stack hears about count changes alone.
    cell->setPrimaryImagePath(files.isEmpty() ? QString()
                                              : m_controller->filePathArrayWithFileObjects({ files.first() }).value(0));
    if (int(files.size()) != cell->imageCount()) {
        cell->setImageCount(int(files.size()));
        if (m_stack)
            m_stack->monthViewDidItemCountChange();
    }
}

CalendarDayViewController* CalendarMonthView::itemAtDay(quint32 day) const
{
    return itemAtIndex(m_month->indexAtDay(qint32(day)));
}

CalendarDayViewController* CalendarMonthView::itemAtIndex(int index) const
{
    // Callers pass -1 for "no cell", and the cells may not have been created yet; both cases give
    // null.
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].get() : nullptr;
}

// ---- Event bars --------------------------------------------------------------------------------

void CalendarMonthView::updateEvents(bool eventsHidden)
{
    removeEvents();
    if (!eventsHidden)
        createEvents();
    // Needed after the rebuild so that bars get their current order and a frame for the current
    // width.
    rearrangeObjects();
}

std::unique_ptr<CalendarEventLabelView> CalendarMonthView::makeBar(quint32 masterId, quint32 subId, quint32 detailId,
                                                                   const CalendarEventDivisionInfo& piece,
                                                                   const QColor& color, const QDate& start,
                                                                   const QDate& end, const QString& name,
                                                                   quint32 order) const
{
    auto bar = std::make_unique<CalendarEventLabelView>();
    bar->setEventMasterId(masterId);
    bar->setEventSubId(subId);
    bar->setEventSubDetailId(detailId);
    bar->setStartEdgeShape(piece.startEdgeShape());
    bar->setEndEdgeShape(piece.endEdgeShape());
    // An event stored without a colour still shows its bar.
    bar->setLabelColor(color.isValid() ? color : QColor(110, 150, 210));
    // The dates are those of the whole period, the same on all its pieces. Just the columns, the
    // row and the detail number tell one piece from another.
    bar->setStartYMD(start);
    bar->setEndYMD(end);
    bar->setYear(quint32(m_month->year()));
    bar->setMonth(quint32(m_month->month()));
    bar->setEventName(name);
    bar->setStartCol(piece.startCol());
    bar->setEndCol(piece.endCol());
    bar->setRow(piece.row());
    bar->setOrder(order);
    layOutBar(bar.get());
    return bar;
}

void CalendarMonthView::createEvents()
{
    if (!m_controller)
        return;
    // The bars are new objects, so focus and hover are read from the stack and applied again
    // below.
    const std::optional<CalendarEventItemInfo> focus = m_stack ? m_stack->focusEventItemInfo() : std::nullopt;
    const std::optional<CalendarEventItemInfo> over = m_stack ? m_stack->mouseOverEventItemInfo() : std::nullopt;
    for (const CalendarEventMasterObjectPtr& master : m_controller->eventMasterObjectsWithYear(m_month->year(), m_month->month())) {
        for (const CalendarEventSubObjectPtr& period : master->eventSubObjectArray()) {
            const QDate start = CalendarDays::localDay(period->startDate());
            const QDate end = CalendarDays::localDay(period->endDate());
            // A period that does not touch this month yields no pieces and therefore no bars.
            const QList<CalendarEventDivisionInfo> pieces = makeEventDivisionInfoArray(*m_month, start, end);
            const quint32 order = quint32(m_controller->eventOrderWithMasterId(master->eventMasterId(), period->eventSubId()));
            quint32 detail = 0;
            for (const CalendarEventDivisionInfo& piece : pieces) {
                auto bar = makeBar(master->eventMasterId(), quint32(period->eventSubId()), ++detail, piece,
                                   master->eventColor(), start, end, master->eventName(), order);
                bar->setSelected(focus && bar->isSamePeriod(*focus));
                // Selection covers all pieces of a period, but focus belongs to one. Detail
                // numbers restart at 1 in each month, so the year and month must match as well.
                bar->setFocused(focus && bar->isSamePeriod(*focus) && focus->eventSubDetailId() == detail
                                && focus->year() == quint32(m_month->year()) && focus->month() == quint32(m_month->month()));
                bar->setMouseOver(over && bar->isSamePeriod(*over));
                m_eventItems.push_back(std::move(bar));
            }
        }
    }
}

void CalendarMonthView::removeEvents()
{
    // The view owns the bars, so pointers returned earlier by eventLabelItemAt() or
    // eventItemAtMousePoint() dangle after this.
    m_eventItems.clear();
    update(QRect());
}

void CalendarMonthView::createDragEvents(const CalendarEventLabelView& source, const QDate& start, const QDate& end)
{
    // Drops an earlier preview and shows the original bars again before new ones are chosen. The
    // source must not be one of this view's own drag bars, since they are destroyed here and the
    // source is still read below.
    removeDragEvent();
    for (auto& bar : m_eventItems) {
        // This hides all pieces of the dragged period in this month, even if the new dates no
        // longer touch the month and no preview bar is made.
        if (bar->eventMasterId() == source.eventMasterId() && bar->eventSubId() == source.eventSubId())
            bar->setDragState(1);
    }
    quint32 detail = 0;
    for (const CalendarEventDivisionInfo& piece : makeEventDivisionInfoArray(*m_month, start, end)) {
        auto bar = makeBar(source.eventMasterId(), source.eventSubId(), ++detail, piece, source.labelColor(), start, end,
                           source.eventName(), source.order());
        bar->setSelected(true);
        m_dragEvents.push_back(std::move(bar));
    }
    rearrangeObjects();
}

void CalendarMonthView::removeDragEvent()
{
    m_dragEvents.clear();
    for (auto& bar : m_eventItems)
        bar->setDragState(0);
    update(QRect());
}

// Walks day by day from srcDay towards dstDay, in either direction, and stops at the first day
// already full with periods of other events. Going from 10 to 14 with four others on day 13
// returns false and sets stopDay to 13. On success stopDay is left untouched. Without a controller
// no day counts as full.
bool CalendarMonthView::isPossibleEventDrag(const CalendarViewController* controller, const CalendarMonthViewObject& month,
                                            quint32 masterId, quint32 srcDay, quint32 dstDay, quint32* stopDay)
{
    const int step = dstDay >= srcDay ? 1 : -1;
    // The signed 64-bit counter can step down to 0 or below, where an unsigned day would wrap to a
    // huge number.
    for (qint64 day = srcDay;; day += step) {
        if ((step > 0 && day > qint64(dstDay)) || (step < 0 && day < qint64(dstDay)))
            return true;
        // Leaving the month ends the check with success; days of a neighbouring month are not
        // examined here.
        if (day < 1 || day > qint64(month.lastDay()))
            return true;
        int others = 0;
        if (controller) {
            const QDate date(month.year(), month.month(), int(day));
            for (const CalendarEventSubObjectPtr& period : controller->eventSubObjectsAtDay(date)) {
                // Periods of the dragged event itself are left out, or it would block its own
                // move.
                if (period->eventMasterId() != masterId)
                    ++others;
            }
        }
        if (others >= kMaxEventsPerDay) {
            if (stopDay)
                *stopDay = quint32(day);
            return false;
        }
    }
}

CalendarEventLabelView* CalendarMonthView::eventLabelItemAt(quint32 masterId, quint32 subId, quint32 detailId) const
{
    for (const auto& bar : m_eventItems) {
        if (bar->eventMasterId() == masterId && bar->eventSubId() == subId && bar->eventSubDetailId() == detailId)
            return bar.get();
    }
    return nullptr;
}

CalendarEventLabelView* CalendarMonthView::eventItemAtMousePoint(const QPoint& point) const
{
    for (const auto& bar : m_eventItems) {
        if (bar->dragState() != 1 && bar->drawFrame().contains(point))
            return bar.get();
    }
    return nullptr;
}

void CalendarMonthView::renameAtEventItemInfo(const CalendarEventItemInfo& info, const QString& name)
{
    for (auto& bar : m_eventItems) {
        // The name belongs to the event, so all its periods and pieces change, not just the one in
        // info.
        if (bar->eventMasterId() == info.eventMasterId())
            bar->setEventName(name);
    }
    update(QRect());
}

void CalendarMonthView::mouseOverAtEventItemInfo(const CalendarEventItemInfo* info)
{
    // A null info clears the hover on all bars.
    for (auto& bar : m_eventItems)
        bar->setMouseOver(info && bar->isSamePeriod(*info));
    update(QRect());
}

void CalendarMonthView::selectAndFocusAtEventItemInfo(const CalendarEventItemInfo* info)
{
    for (auto& bar : m_eventItems) {
        const bool same = info && bar->isSamePeriod(*info);
        bar->setSelected(same);
        // As in createEvents(), the whole period is selected but one piece has the focus. A null
        // info clears both.
        bar->setFocused(same && info->eventSubDetailId() == bar->eventSubDetailId()
                        && info->year() == quint32(m_month->year()) && info->month() == quint32(m_month->month()));
    }
    update(QRect());
}

// ---- Hit testing -------------------------------------------------------------------------------

int CalendarMonthView::indexOfPoint(const QPoint& point, bool round, bool* colOver) const
{
    int column = m_month->colAtX(point.x());
    int row = m_month->rowAtY(point.y());
    // Reported before the clamping below, which would otherwise hide that the point lies right of
    // the last column.
    if (colOver)
        *colOver = column >= 7;
    if (!round) {
        // Points outside the grid give -1, but a blank cell still returns its index, so callers
        // that need a real day must check dayAtIndex() as well.
        if (column < 0 || row < 0 || column > 6 || row >= m_month->row())
            return -1;
        return column + 7 * row;
    }
    // With round set, an outside point moves to the nearest cell: right of the grid in row 1
    // becomes column 6, index 13.
    column = std::clamp(column, 0, 6);
    row = std::clamp(row, 0, m_month->row() - 1);
    return std::clamp(column + 7 * row, 0, m_month->itemCount() - 1);
}

std::set<qint32> CalendarMonthView::indexSetOfRect(const QRect& rect, bool hasDay) const
{
    std::set<qint32> indexes;
    const QRect grid(0, 0, gridWidth(), int(m_month->row()) * (int(m_month->itemHeight()) - 1) + 1);
    // Without this test, the clamping below would pull a rectangle that lies wholly outside onto
    // the edge cells.
    if (!rect.intersects(grid))
        return indexes;
    const int c0 = std::clamp(m_month->colAtX(rect.left()), 0, 6);
    const int c1 = std::clamp(m_month->colAtX(rect.right()), 0, 6);
    const int r0 = std::clamp(m_month->rowAtY(rect.top()), 0, m_month->row() - 1);
    const int r1 = std::clamp(m_month->rowAtY(rect.bottom()), 0, m_month->row() - 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const int index = c + 7 * r;
            // With hasDay set, the blank cells before day 1 and after the last day are left out.
            if (!hasDay || (index >= firstDayIndex() && index <= lastDayIndex()))
                indexes.insert(index);
        }
    }
    return indexes;
}

int CalendarMonthView::firstDayIndex() const
{
    return m_month->indexAtDay(1);
}

int CalendarMonthView::lastDayIndex() const
{
    return m_month->indexAtDay(qint32(m_month->lastDay()));
}

QRect CalendarMonthView::frameOfIndex(int index) const
{
    if (index < 0 || index >= m_month->itemCount())
        return {};
    return cellFrame(m_month->itemWidth(), m_month->itemHeight(), index);
}

QPoint CalendarMonthView::itemOriginTopAtPoint(const QPoint& point) const
{
    const int index = indexOfPoint(point, false);
    if (index < 0)
        return QPoint(-1, -1);
    const int w = int(m_month->itemWidth()) - 1;
    const int h = int(m_month->itemHeight()) - 1;
    // The added pixel skips the shared border line: index 9 with cells of 101 gives (201, 101). A
    // point outside the grid gives (-1, -1).
    return QPoint((index % 7) * w + 1, (index / 7) * h + 1);
}

bool CalendarMonthView::isDragPossibleAtPoint(const QPoint& point) const
{
    const int index = indexOfPoint(point, false);
    const CalendarDayViewController* cell = itemAtIndex(index);
    if (!cell)
        return false;
    // The cell tests in its own coordinates, so the origin of its frame is taken off the point
    // first.
    const QRect frame = frameOfIndex(index);
    return cell->isImageArea(point - frame.topLeft(), frame.size());
}

// ---- Selection, focus and keys -----------------------------------------------------------------

bool CalendarMonthView::isFocusFirstSevenDays() const
{
    const qint32 day = m_month->focusedDay();
    // Day 0 means that no day has the focus. It counts as being in the first seven days but not in
    // the last seven.
    return day == 0 || day <= 7;
}

bool CalendarMonthView::isFocusLastSevenDays() const
{
    const qint32 day = m_month->focusedDay();
    // Adding to the day avoids an unsigned subtraction. In a month of 31 days this holds from day
    // 25, as 25 + 7 = 32.
    return day != 0 && quint32(day) + 7 > m_month->lastDay();
}

bool CalendarMonthView::isFocusFirstIndex() const
{
    return m_month->focusedDay() == 1;
}

bool CalendarMonthView::isFocusLastIndex() const
{
    return m_month->focusedDay() != 0 && quint32(m_month->focusedDay()) == m_month->lastDay();
}

int CalendarMonthView::neighbourIndex(int index, Direction direction) const
{
    // Indexed by the value of Direction, so the enumerators must keep this order: previous day,
    // next day, row above, row below.
    static constexpr int steps[] = { -1, 1, -7, 7 };
    if (index < 0 || int(direction) < 0 || int(direction) > 3)
        return -1;
    const int next = index + steps[int(direction)];
    // A step may cross from the end of one row to the start of the next, such as 13 to 14, but not
    // onto a blank cell or out of the grid. The caller then gets -1 and stays put.
    if (next < 0 || next >= m_month->itemCount() || m_month->dayAtIndex(next) == 0)
        return -1;
    return next;
}

void CalendarMonthView::clearAllSelection()
{
    // With a stack the clearing is left to it; without one the month clears its own selection.
    if (m_stack)
        m_stack->monthViewDidClearSelection(m_month->year(), m_month->month());
    else
        m_month->clearSelection();
    if (m_controller)
        m_controller->itemDidSelectionChange();
    if (m_stack)
        m_stack->setSelectAndFocusEventItem(std::nullopt);
}

void CalendarMonthView::selectAtIndex(int index, bool toggle, bool append)
{
    m_month->selectAtIndex(index, toggle, append);
    scrollToIndex(index);
}

void CalendarMonthView::selectOfRange(int first, int last, bool toggle, int focus, bool append)
{
    m_month->selectOfRange(first, last, toggle, focus, append);
    // A negative focus falls back to the focused day, read after the selection has been changed.
    scrollToIndex(focus >= 0 ? focus : m_month->focusedIndex());
}

void CalendarMonthView::moveFocus(Direction direction)
{
    const int next = neighbourIndex(m_month->focusedIndex(), direction);
    if (next < 0)
        return;
    m_month->focusAtIndex(next);
    scrollToIndex(next);
}

// Moves one step from the focused day and does nothing if there is none or the step leaves the
// month. Without isRange the new day is selected alone; with it, isFocusMove decides between a
// range from a fixed anchor and one that grows at its ends.
void CalendarMonthView::moveSelection(Direction direction, bool isRange, bool isFocusMove)
{
    const int next = neighbourIndex(m_month->focusedIndex(), direction);
    if (next < 0)
        return;
    if (!isRange) {
        selectAtIndex(next, false, false);
        return;
    }
    if (!isFocusMove) {
        // Without an anchor the range starts at the focused day.
        int base = m_month->baseItemIndex();
        if (base < 0) {
            base = m_month->focusedIndex();
            // The anchor is stored so that later steps keep measuring from the same day. With
            // anchor 10 and focus 12, a step back selects 10 to 11, so the range can shrink as
            // well as grow.
            m_month->setBaseItemIndex(base);
        }
        selectOfRange(std::min(base, next), std::max(base, next), false, next, false);
        return;
    }
    // Inside the selection just the focus moves, and the selected days stay as they are.
    if (m_month->isSelectedAtIndex(next)) {
        m_month->focusAtIndex(next);
        scrollToIndex(next);
        return;
    }
    // Unset bounds are negative and start at the focused day. Bounds 10 and 12 with a step to 13
    // become 10 and 13, and that range is added to the selection.
    int low = m_month->minItemIndex() < 0 ? m_month->focusedIndex() : m_month->minItemIndex();
    int high = m_month->maxItemIndex() < 0 ? m_month->focusedIndex() : m_month->maxItemIndex();
    low = std::min(low, next);
    high = std::max(high, next);
    m_month->setMinItemIndex(low);
    m_month->setMaxItemIndex(high);
    selectOfRange(low, high, false, next, true);
}

void CalendarMonthView::selectAll()
{
    if (m_stack)
        m_stack->monthViewDidSingleSelectItem(m_month->year(), m_month->month());
    m_month->selectAll();
}

void CalendarMonthView::clearMouseOver()
{
    if (CalendarDayViewController* cell = itemAtIndex(m_month->mouseOveredIndex()))
        cell->setMouseOver(false);
    m_month->setMouseOveredIndex(-1);
}

void CalendarMonthView::mouseOverAtPoint(const QPoint& point)
{
    const int index = indexOfPoint(point, false);
    const int day = index >= 0 ? m_month->dayAtIndex(index) : 0;
    // A blank cell counts as no hover. The comparison below then skips the cell updates while the
    // pointer stays within one day.
    const int hovered = day != 0 ? index : -1;
    if (hovered != m_month->mouseOveredIndex()) {
        clearMouseOver();
        if (CalendarDayViewController* cell = itemAtIndex(hovered))
            cell->setMouseOver(true);
        m_month->setMouseOveredIndex(hovered);
    }
    if (m_stack) {
        // Bars lie over the cells and are tested separately, so a day and a bar can be hovered
        // together. No bar under the pointer clears the stack's hovered event.
        const CalendarEventLabelView* bar = eventItemAtMousePoint(point);
        m_stack->setMouseOverEventItem(bar ? std::optional(bar->calendarEventItemInfo()) : std::nullopt);
    }
}

// ---- Pointer ----------------------------------------------------------------------------------

void CalendarMonthView::mouseDown(const QPoint& point, Qt::KeyboardModifiers modifiers, int clickCount)
{
    // A press normally changes the selection at once. On the image area of an already selected day
    // it may instead begin a drag of the whole selection, so the change is stored and left to
    // mouseUp().
    m_dragMode = kDragButtonDown;
    m_mouseDownPt = point;
    const int index = indexOfPoint(point, false);
    if (index < 0 || m_month->dayAtIndex(index) == 0) {
        clearAllSelection();
        return;
    }
    if (m_stack) {
        m_stack->monthViewDidFocusChange(m_month->year(), m_month->month());
        m_stack->setSelectAndFocusEventItem(std::nullopt);
    }
    const bool filesDrag = isDragPossibleAtPoint(point);
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool command = modifiers & Qt::ControlModifier;
    if (shift) {
        // With both keys on a selected day just the focus moves, so the selection is not replaced
        // by a new range.
        if (command && m_month->isSelectedAtIndex(index)) {
            m_month->focusAtIndex(index);
        } else {
            // Without an anchor the range starts at the first grid cell, so a press on index 9
            // asks for 0 to 9.
            if (m_month->baseItemIndex() < 0)
                m_month->setBaseItemIndex(0);
            const int base = m_month->baseItemIndex();
            selectOfRange(std::min(base, index), std::max(base, index), false, index, false);
        }
        if (filesDrag)
            m_dragMode = kDragFilesArmed;
        return;
    }
    // Drops a change left over from an earlier press; at most one of the two is set below.
    m_selectiveByMouseUpIndex = -1;
    m_selectiveByMouseUpCommandIndex = -1;
    if (!m_month->isSelectedAtIndex(index)) {
        selectAtIndex(index, command, command);
        if (filesDrag)
            m_dragMode = kDragFilesArmed;
    } else if (command) {
        if (filesDrag) {
            // The command key would deselect this day, which must wait until it is known that no
            // drag follows.
            m_selectiveByMouseUpCommandIndex = index;
            m_dragMode = kDragFilesArmed;
        } else {
            selectAtIndex(index, true, true);
        }
    } else if (filesDrag) {
        m_selectiveByMouseUpIndex = index;
        m_dragMode = kDragFilesArmed;
    } else {
        selectAtIndex(index, false, false);
    }
    // The second press of a double click must not start a drag, since mouseUp() opens the day.
    if (clickCount == 2)
        m_dragMode = kDragIdle;
}

void CalendarMonthView::mouseUp(const QPoint& point, int clickCount)
{
    const int index = indexOfPoint(point, false);
    if (clickCount == 2 && index >= 0 && m_month->dayAtIndex(index) != 0) {
        // The pending change is dropped so that opening a day does not also alter the selection.
        m_selectiveByMouseUpIndex = -1;
        m_selectiveByMouseUpCommandIndex = -1;
        m_dragMode = kDragIdle;
        if (m_stack)
            m_stack->openDayLater(m_month->year(), m_month->month(), m_month->dayAtIndex(index));
        return;
    }
    // Carries out the change that mouseDown() put off: a plain press selects this day alone, a
    // command press toggles it.
    if (m_selectiveByMouseUpIndex >= 0)
        selectAtIndex(m_selectiveByMouseUpIndex, false, false);
    else if (m_selectiveByMouseUpCommandIndex >= 0)
        selectAtIndex(m_selectiveByMouseUpCommandIndex, true, true);
    m_selectiveByMouseUpIndex = -1;
    m_selectiveByMouseUpCommandIndex = -1;
    m_dragMode = kDragIdle;
    m_mouseDownPt = QPoint();
    update(QRect());
}

void CalendarMonthView::rightMouseDown(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    clearMouseOver();
    m_mouseDownPt = point;
    const int index = indexOfPoint(point, false);
    if (index < 0 || m_month->dayAtIndex(index) == 0) {
        clearAllSelection();
        return;
    }
    // Right-clicking a selected day moves the focus but keeps a selection of several days
    // together.
    if (m_month->isSelectedAtIndex(index)) {
        m_month->focusAtIndex(index);
        return;
    }
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool command = modifiers & Qt::ControlModifier;
    // With command alone the focus moves to an unselected day without selecting it; other
    // combinations select that day alone.
    if (command && !shift) {
        m_month->focusAtIndex(index);
        return;
    }
    if (m_stack)
        m_stack->setSelectAndFocusEventItem(std::nullopt);
    selectAtIndex(index, false, false);
}

void CalendarMonthView::continuousSelectByRect(const QRect& rect, const QPoint& pointer)
{
    // The rectangle decides just whether days are touched at all. What gets selected is the run of
    // days between anchor and pointer, not the block of cells under the rectangle.
    const std::set<qint32> touched = indexSetOfRect(rect, true);
    if (touched.empty()) {
        m_month->clearSelection();
        update(QRect());
        return;
    }
    bool over = false;
    int index = indexOfPoint(pointer, true, &over);
    int base = m_month->baseItemIndex() < 0 ? index : m_month->baseItemIndex();
    if (m_month->baseItemColOver() && base >= index)
        --base;
    else if (over && index > base)
        --index;
    // Once the pointer is above the title or below this month, the month's selection is left as it
    // was.
    if (pointer.y() > -int(m_month->titleHeight()) && pointer.y() < height()) {
        // Clamping keeps blank cells out of the range. With days on indexes 2 to 32, an anchor of
        // 30 and a pointer on 34 select 30 to 32 and focus 32.
        const int first = std::clamp(std::min(base, index), firstDayIndex(), lastDayIndex());
        const int last = std::clamp(std::max(base, index), firstDayIndex(), lastDayIndex());
        m_month->selectOfRange(first, last, false, std::clamp(index, firstDayIndex(), lastDayIndex()), false);
    }
    if (m_stack)
        m_stack->setLayerSelected(true);
    update(QRect());
}

// ---- ICalendarMonthView ------------------------------------------------------------------------

void CalendarMonthView::setSelectItemAtIndex(int index, bool select)
{
    // Updates the cell's look and leaves the month's state alone. A missing cell is skipped, and
    // createItems() picks up the state later.
    if (CalendarDayViewController* cell = itemAtIndex(index))
        cell->setSelected(select);
}

void CalendarMonthView::setFocusItemAtIndex(int index, bool focus)
{
    if (CalendarDayViewController* cell = itemAtIndex(index))
        cell->setFocused(focus);
}

void CalendarMonthView::startItemsDrag()
{
    // The indexes are copied so that endItemsDrag() resets the same cells even if the selection
    // changes during the drag.
    m_dragItemIndexes = m_month->selectedIndexes();
    for (const qint32 index : m_dragItemIndexes) {
        if (CalendarDayViewController* cell = itemAtIndex(index))
            cell->startDrag();
    }
}

void CalendarMonthView::endItemsDrag()
{
    for (const qint32 index : m_dragItemIndexes) {
        if (CalendarDayViewController* cell = itemAtIndex(index))
            cell->endDrag();
    }
    m_dragItemIndexes.clear();
}

// ---- Drawing -----------------------------------------------------------------------------------

void CalendarMonthView::draw(QPainter* painter, const QRect& clip) const
{
    const quint32 w = m_month->itemWidth();
    const quint32 h = m_month->itemHeight();
    // Painting order sets what lies on top: day cells first, then event bars, then the drag
    // preview. Parts outside the clip are skipped.
    for (int index = 0; index < int(m_items.size()); ++index) {
        const QRect frame = cellFrame(w, h, index);
        if (frame.intersects(clip))
            m_items[size_t(index)]->draw(painter, frame);
    }
    for (const auto& bar : m_eventItems) {
        if (bar->dragState() != 1 && bar->frame().intersects(clip))
            bar->draw(painter);
    }
    for (const auto& bar : m_dragEvents) {
        if (bar->frame().intersects(clip))
            bar->draw(painter);
    }
}

void CalendarMonthView::scrollToIndex(int index)
{
    // Negative indexes mean that there is no day to show, as when nothing has the focus.
    if (m_stack && index >= 0)
        m_stack->scrollMonthRectToVisible(m_month.get(), frameOfIndex(index));
}

void CalendarMonthView::update(const QRect& rect) const
{
    // The month is passed along because the rectangle is in its local coordinates. Without a stack
    // nothing is repainted.
    if (m_stack)
        m_stack->updateMonthRect(m_month.get(), rect);
}

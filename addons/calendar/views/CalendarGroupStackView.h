// The scrolling body of the calendar's month display: every month from the calendar's first
// to its last, top to bottom, each a title, a weekday header and its grid (CalendarMonthView).
// Only the months on screen have a grid; one leaving the screen is dropped with its cells,
// whose pending picture decodes are cancelled.
//
// On top of the months the stack keeps one selection of days across all of them, moves the
// keyboard focus across month borders, tracks the selected and the hovered event bar, lets
// the user drag either real end of a bar to change the event's period (linking and unlinking
// the files of the days gained or lost), renames bars in place and answers counts for the
// information panel.
#pragma once

#include "addons/calendar/model/CalendarMonthViewObject.h"
#include "addons/calendar/records/CalendarEventItemInfo.h"
#include "addons/calendar/views/CalendarEventLabelView.h"

#include "common/ui/AccessibleItems.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CalendarGroupViewController;
class CalendarMonthView;
class CalendarPrimaryImageQueue;
class CalendarViewController;
class CalendarEventLabelText;

class CalendarGroupStackView : public QAbstractScrollArea, public ICalendarMonthStack, public IAccessibleItems {
public:
    // Heights above each grid: the month's title and the weekday header.
    static constexpr int kTitleHeight = 26;
    static constexpr int kWeekHeight = 20;
    static constexpr int kSideMargin = 6;

    explicit CalendarGroupStackView(QWidget* parent = nullptr);
    ~CalendarGroupStackView() override;

    CalendarViewController* controller() const { return m_controller; }
    void setController(CalendarViewController* controller) { m_controller = controller; }
    CalendarGroupViewController* groupViewController() const { return m_groupViewController; }
    void setGroupViewController(CalendarGroupViewController* controller) { m_groupViewController = controller; }
    CalendarPrimaryImageQueue* primaryImageQueue() const { return m_primaryImageQueue.get(); }

    // ---- Months and positions --------------------------------------------------------------
    void addObjects(const std::vector<CalendarMonthViewObjectPtr>& months);
    void insertObjectsToFirst(const std::vector<CalendarMonthViewObjectPtr>& months);
    // Drops the first `count` months.
    void removeObjectsToFirst(int count);
    int count() const { return int(m_months.size()); }
    // What the months on screen show: each day ("2024-06-15") and each event bar (by the
    // event's name; the later pieces of one name "Name (2)" and on).
    QList<AccessibleItem> accessibleItems() override;
    QAccessible::Role accessibleItemRole() const override { return QAccessible::Cell; }
    CalendarMonthViewObjectPtr objectAtIndex(int index) const;
    // -1 outside the stack.
    int indexAtYear(int year, int month) const;
    bool yearMonthAtIndex(int index, int* year, int* month) const;
    int indexOfMonth(const CalendarMonthViewObject* month) const;
    // The top of the month's title in document coordinates.
    int originTopAtIndex(int index) const;
    int itemHeightAtIndex(int index) const;
    int offsetHeight() const { return kTitleHeight + kWeekHeight; }
    // The month whose block holds the document's y; -1 for none.
    int indexAtPoint(const QPoint& documentPoint) const;
    int documentHeight() const;
    int firstVisibleIndex() const;
    int lastVisibleIndex() const;
    // The grid of a month on screen, or null.
    CalendarMonthView* monthViewAtIndex(int index) const;
    CalendarMonthView* monthViewOfFocused() const;
    int focusedMonthIndex() const { return m_focusedMonthIndex; }
    int baseMonthIndex() const { return m_baseMonthIndex; }
    // Every stored month index moved by `delta`; out of range becomes -1.
    void adjustIndex(int delta);
    int addIndex(int delta, int index) const;

    // ---- Scrolling -------------------------------------------------------------------------
    int scrollOffset() const;
    void scrollToOffset(int y);
    // The month's grid at the top (its title scrolled just out of view).
    void scrollAt(int index);
    void scrollAtIndex(int index);
    void displayTo(int year, int month);
    void scrollPageUp();
    void scrollPageDown();
    void scrollToTop();
    void scrollToBottom();
    void scrollMonthRectToVisible(const CalendarMonthViewObject* month, const QRect& gridRect);
    // Repaints part of a month's grid (null rect: all of it).
    void updateMonthRect(const CalendarMonthViewObject* month, const QRect& gridRect);
    // Creates the grids of the months now on screen and drops the others.
    void virtualizingSubviews();

    // ---- Selection ---------------------------------------------------------------------------
    void monthViewDidSelectionChange(int year, int month, const QSet<int>& days) override;
    void monthViewDidFocusChange(int year, int month) override;
    void monthViewDidSingleSelectItem(int year, int month) override;
    bool monthViewWillRangeSelectItem(int year, int month, int first, int last, bool toggle, int focus,
                                      bool append) override;
    void monthViewDidClearSelection(int year, int month);
    void monthViewDidClearFocus();
    void monthViewDidItemCountChange();
    void setFocusedMonthIndex(int index);
    bool isItemSelected() const { return !m_selectedDates.isEmpty(); }
    // Months ascending, days ascending.
    QList<QDate> selectedDates() const;
    QDate focusDate() const;
    QDate focusSelectedDate() const;
    void selectAll();
    void selectAtYear(int year, int month, int day);
    // -1 without a selected day.
    int itemImageCountForInfoView() const;
    int monthViewGetSelectedImageCount() const;
    int eventItemImageCountForInfoView() const;
    // Keys "%04d%02d" to day numbers: refreshes those cells of the months on screen.
    void updateCalendarItems(const QMap<QString, QSet<int>>& days);
    void setLayerSelected(bool selected) { m_layerSelected = selected; }
    bool layerSelected() const { return m_layerSelected; }

    // ---- Keys ----------------------------------------------------------------------------------
    // Extend, direction (0 left, 1 right, 2 up, 3 down), focus only.
    void moveFocusItem(bool extend, int direction, bool focusMove);
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();
    void moveLeftAndModifySelection();
    void moveRightAndModifySelection();
    void moveUpAndModifySelection();
    void moveDownAndModifySelection();
    void commandLeftKey();
    void commandRightKey();
    void moveToBeginningOfDocument();
    void moveToEndOfDocument();
    void shiftCommandLeftKey();
    void shiftCommandRightKey();
    void shiftCommandUpKey();
    void shiftCommandDownKey();

    // ---- Event bars ----------------------------------------------------------------------------
    std::optional<CalendarEventItemInfo> focusEventItemInfo() const { return m_focusEventItemInfo; }
    std::optional<CalendarEventItemInfo> mouseOverEventItemInfo() const { return m_mouseOverEventItemInfo; }
    void setSelectAndFocusEventItem(const std::optional<CalendarEventItemInfo>& info);
    void setMouseOverEventItem(const std::optional<CalendarEventItemInfo>& info);
    bool eventsHidden() const;
    void showEvents();
    // Starts editing the selected bar's name in place.
    void rename();
    bool isRenaming() const;
    // Ends a rename with the typed name, as a press elsewhere does.
    void commitRename();
    void renameEventItem(const CalendarEventItemInfo& info, const QString& name);
    void removeEventItem();
    // Edge 1 the start, 0 the end; others do nothing.
    void startDragEvent(const CalendarEventLabelView& bar, int edge);
    // A document point.
    void draggingEvent(const QPoint& documentPoint);
    void endDragEvent();
    bool isEventLeftDrag() const { return m_isEventLeftDrag; }
    bool isEventRightDrag() const { return m_isEventRightDrag; }
    QDate dragEventStartDate() const { return m_dragEventStartDate; }
    QDate dragEventEndDate() const { return m_dragEventEndDate; }
    QDate dateAtEventDragPoint(const QPoint& documentPoint) const;
    bool dragEventRangeCorrect(const QDate& source, const QDate& target);
    void dragDrawEvent();
    // Link or unlink the files of the days to the event.
    void registEventFileObjestWithDates(const QList<QDate>& dates, quint32 masterId);
    void unregistEventFileObjestWithDates(const QList<QDate>& dates, quint32 masterId);

    // Opens a day or an event once the current event has been handled (switching modes
    // destroys this view).
    void openDayLater(int year, int month, int day);
    void openEventLater(quint32 masterId);

    // A document point of the grid of month `index` and back.
    QPoint gridPointFromDocument(int index, const QPoint& documentPoint) const;
    QPoint documentPointFromViewport(const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void recalcOrigins();
    void updateScrollBar();
    void performItemDidSelectionChange();
    void startFilesDrag(CalendarMonthView* view);
    void drawMonthHeader(QPainter* painter, int index, int top) const;
    void mouseOverAtViewportPoint(const QPoint& point);
    void pressAt(QMouseEvent* event, int clickCount);

    CalendarViewController* m_controller = nullptr;
    CalendarGroupViewController* m_groupViewController = nullptr;
    std::vector<CalendarMonthViewObjectPtr> m_months;
    std::vector<int> m_origins;
    std::map<int, std::unique_ptr<CalendarMonthView>> m_monthViews;
    int m_mouseOverMonthIndex = -1;
    int m_focusedMonthIndex = -1;
    int m_baseMonthIndex = -1;
    int m_startMonthIndex = -1;
    int m_endMonthIndex = -1;
    bool m_rangeSelecting = false;
    bool m_layerSelection = false;
    bool m_layerSelected = false;
    QMap<QString, QSet<int>> m_selectedDates;
    bool m_isEventRightDrag = false;
    bool m_isEventLeftDrag = false;
    std::unique_ptr<CalendarEventLabelView> m_srcEventItem;
    QDate m_dragEventStartDate;
    QDate m_dragEventEndDate;
    std::optional<CalendarEventItemInfo> m_focusEventItemInfo;
    std::optional<CalendarEventItemInfo> m_mouseOverEventItemInfo;
    int m_lastDragStartIndex = -1;
    int m_lastDragEndIndex = -1;
    std::unique_ptr<CalendarPrimaryImageQueue> m_primaryImageQueue;
    QTimer m_selectionReport;
    // Pointer state.
    int m_pressMonthIndex = -1;
    QPoint m_pressDocumentPoint;
    bool m_pressOnBar = false;
    bool m_barEdgeDrag = false;
    int m_pressClickCount = 0;
    // The bar's name field ended: stores the name (when valid and changed) and relabels the bars.
    void finishRename(const QString& typed);

    QPointer<CalendarEventLabelText> m_renameField;
    std::optional<CalendarEventItemInfo> m_renameItem;
    int m_width = 0;
};

// One day cell of a month grid: the day's primary picture (the first file of the day) with a
// small day number and a file-count badge, or the day number in large type for a day without
// files; an empty cell for grid positions outside the month. The picture is decoded on the
// month stack's queue; a new path cancels the decode of the old one, and a result for a path
// that is no longer the cell's is dropped.
//
// The cell is drawn by its month grid (no widget of its own); `changed` asks the grid to
// repaint the cell.
#pragma once

#include "addons/calendar/views/PrimaryImageOperation.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class CalendarPrimaryImageQueue;
class QPainter;

class CalendarDayViewController : public IPrimaryImageOperationDelegate {
public:
    CalendarDayViewController() = default;
    ~CalendarDayViewController() override;
    CalendarDayViewController(const CalendarDayViewController&) = delete;
    CalendarDayViewController& operator=(const CalendarDayViewController&) = delete;

    void setPrimaryImageQueue(CalendarPrimaryImageQueue* queue) { m_primaryImageQueue = queue; }
    void setChangedHandler(std::function<void()> changed) { m_changed = std::move(changed); }
    // Day 0 is a cell outside the month; a path (or none) and count only for a real day.
    CalendarDayViewController* createDay(quint32 day, const QString& imagePath, int imageCount);

    QString primaryImagePath() const { return m_primaryImagePath; }
    // An unchanged path does nothing; a new one starts its decode, none clears the picture.
    void setPrimaryImagePath(const QString& path);
    int imageCount() const { return m_imageCount; }
    void setImageCount(int count);
    quint32 day() const { return m_day; }
    quint32 year() const { return m_year; }
    void setYear(quint32 year) { m_year = year; }
    quint32 month() const { return m_month; }
    void setMonth(quint32 month) { m_month = month; }
    bool isDrawRightLine() const { return m_isDrawRightLine; }
    void setIsDrawRightLine(bool draw) { m_isDrawRightLine = draw; }
    bool hasPrimaryImage() const { return m_hasPrimaryImage; }
    bool failedPrimaryImage() const { return m_failedPrimaryImage; }
    bool isDecoding() const { return m_decoding; }
    QImage primaryImage() const { return m_primaryImage; }
    // Null, failed (nothing decodable) or shown.
    void setPrimaryImage(const QImage& image);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool mouseOver() const { return m_mouseOver; }
    void setMouseOver(bool mouseOver);
    bool isDragging() const { return m_dragging; }
    void startDrag();
    void endDrag();

    // Where the picture sits in a cell of that size; empty without a picture.
    QRect imageRect(const QSize& cellSize) const;
    // The point is relative to the cell's top-left corner.
    bool isImageArea(const QPoint& point, const QSize& cellSize) const;
    // The picture as the drag shows it (the failed look when it failed).
    QImage dragImage(const QSize& cellSize) const;
    void draw(QPainter* painter, const QRect& cell) const;

    void primaryImageOperationDidEnd(PrimaryImageOperation* operation) override;

private:
    void changed();
    void detachOperation();

    CalendarPrimaryImageQueue* m_primaryImageQueue = nullptr;
    std::function<void()> m_changed;
    std::shared_ptr<PrimaryImageOperation> m_operation;
    QString m_primaryImagePath;
    QImage m_primaryImage;
    int m_imageCount = 0;
    quint32 m_day = 0;
    quint32 m_year = 0;
    quint32 m_month = 0;
    bool m_isDrawRightLine = false;
    bool m_hasPrimaryImage = false;
    bool m_failedPrimaryImage = false;
    bool m_decoding = false;
    bool m_selected = false;
    bool m_focused = false;
    bool m_mouseOver = false;
    bool m_dragging = false;
};

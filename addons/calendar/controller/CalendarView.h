// The calendar's view in the right pane: the active display mode's view above the function
// panel, or over the whole height while the action buttons are hidden.
#pragma once

#include <QWidget>

class PlaceHolderView;

class CalendarView : public QWidget {
public:
    explicit CalendarView(QWidget* parent = nullptr);

    PlaceHolderView* calendarPlaceHolderView() const { return m_calendar; }
    PlaceHolderView* bottomPlaceHolderView() const { return m_bottom; }
    // The function panel's height while shown.
    void setBottomHeight(int height);
    int bottomHeight() const { return m_bottomHeight; }
    void showActionButton(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    PlaceHolderView* m_calendar;
    PlaceHolderView* m_bottom;
    int m_bottomHeight = 80;
    bool m_showBottom = true;
};

// The frame the month stack and the day detail sit in: the title bar on top, the body in the
// middle and the date jump control at the bottom.
#pragma once

#include <QWidget>

class CalendarJumpControlViewController;
class CalendarTitleView;
class PlaceHolderView;

class CalendarMainViewController : public QWidget {
public:
    explicit CalendarMainViewController(QWidget* parent = nullptr);

    // Shows the body (the month stack or the day detail).
    void setMainView(QWidget* view);
    CalendarTitleView* titleView() const { return m_titleView; }
    CalendarJumpControlViewController* jumpViewController() const { return m_jump; }
    PlaceHolderView* oMainPlaceHolderView() const { return m_main; }

private:
    CalendarTitleView* m_titleView;
    PlaceHolderView* m_main;
    CalendarJumpControlViewController* m_jump;
};

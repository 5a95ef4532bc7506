target_sources(LumenoCalendar PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CalendarCellNameEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarDayViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventLabelText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventLabelView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarGroupStackView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarJumpControlViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarMainViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarMonthView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarPrimaryImageQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarTitleView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarViewItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrimaryImageOperation.cpp
)

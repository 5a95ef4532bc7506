target_sources(LumenoCalendar PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CalendarView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarViewController.cpp
)

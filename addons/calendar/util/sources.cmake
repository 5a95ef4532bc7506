target_sources(LumenoCalendar PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CalendarBundle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarDays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarUtility.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarViewAlert.cpp
)

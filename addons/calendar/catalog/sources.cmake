target_sources(LumenoCalendar PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CalendarDBManager.cpp
)

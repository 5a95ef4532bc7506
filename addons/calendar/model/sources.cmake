target_sources(LumenoCalendar PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CalendarDateComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventCategories.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventCategory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventDivisionInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarMonthViewObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarViewResource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarViewSettings.cpp
)

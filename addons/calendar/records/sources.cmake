target_sources(LumenoCalendar PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventItemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventMasterObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventSubObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarFileObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarViewItemInfo.cpp
)

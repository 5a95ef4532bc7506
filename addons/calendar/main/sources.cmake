target_sources(LumenoCalendar PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CalendarMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarNotifyEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarThumbnailGroupView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarViewDragAndDropController.cpp
)

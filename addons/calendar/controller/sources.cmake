target_sources(LumenoCalendar PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CalendarContextMenuMode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarControlViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarDetailViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventDetailViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarEventGroupViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarFuncViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarGroupViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarMainMenuController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarThumbnailModeController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarViewController.cpp
)

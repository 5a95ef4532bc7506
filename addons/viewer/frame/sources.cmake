# Sources of the detail viewer's frame part.
target_sources(kslmqdetailviewcontrol_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewAppearance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewAppearance.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewBaseObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewBaseObject.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewBundle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewBundle.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewCallback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewCallback.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewControlStrip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewControlStrip.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewFactory.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewFrameController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewFrameController.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewKeyCodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewKeyCodes.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewKeyCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewKeyCommands.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewNotifications.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewResizeRelay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewResizeRelay.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewZoomSteps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewZoomSteps.h)

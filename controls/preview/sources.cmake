target_sources(kslmqgxcontrol PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IGXCenteringViewDelegate.h
  ${CMAKE_CURRENT_LIST_DIR}/GXCenteringTargetView.h
  ${CMAKE_CURRENT_LIST_DIR}/GXCenteringTargetView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXCenteringView.h
  ${CMAKE_CURRENT_LIST_DIR}/GXCenteringView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXTrimmingFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/GXTrimmingFrame.cpp)

target_sources(kslmqgxcontrol PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GXSelectionViewLayer.h
  ${CMAKE_CURRENT_LIST_DIR}/GXSelectionViewLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXStackViewBase.h
  ${CMAKE_CURRENT_LIST_DIR}/GXStackViewBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXStackViewItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXStackView.h
  ${CMAKE_CURRENT_LIST_DIR}/GXStackView.cpp)

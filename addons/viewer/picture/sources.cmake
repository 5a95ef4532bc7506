# Sources of the detail viewer's picture part.
target_sources(kslmqdetailviewcontrol_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPicture.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPictureController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPictureController.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPictureFaceFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPictureFaceFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPicturePrefetch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPicturePrefetch.h
  ${CMAKE_CURRENT_LIST_DIR}/IDetailViewPictureFaceFrameDelegate.h)

# Sources of the detail viewer's pdf part.
target_sources(kslmqdetailviewcontrol_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DetailPDFThumbnailViewItemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailPDFThumbnailViewItemInfo.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPDF.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPDF.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPDFController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewPDFController.h)

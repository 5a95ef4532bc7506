target_sources(kslmqcommonedit PRIVATE
  helper/CommonEditHelper.cpp helper/CommonEditHelperInfoPanel.cpp helper/EditGeometry.cpp helper/EditPaperSize.cpp helper/EditEventDiscarder.cpp)

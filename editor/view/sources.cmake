target_sources(kslmqcommonedit PRIVATE
  view/EditInformationDialogController.cpp view/EditViewBase.cpp view/ThemeListDialogController.cpp)
target_sources(kslmqcommonedit PRIVATE
  view/LayoutSelectDialogController.cpp view/BackgroundSelectDialogController.cpp view/BackgroundToolTipController.cpp
  view/AutoFlowMenu.cpp view/CastImageView.cpp view/BackgroundToolTipWatcher.cpp)
target_sources(kslmqcommonedit PRIVATE view/ThemePaperThumbnails.cpp)
target_sources(kslmqcommonedit PRIVATE view/EditViewBaseImages.cpp)
target_sources(kslmqcommonedit PRIVATE view/EditViewThemeProject.cpp view/ThemeProjectEditView.cpp)

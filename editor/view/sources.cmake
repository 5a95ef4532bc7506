target_sources(kslmqcommonedit PRIVATE
  view/EditInformationDialogController.cpp view/EditViewBase.cpp view/ThemeListDialogController.cpp)
target_sources(kslmqcommonedit PRIVATE view/EditViewThemeProject.cpp view/ThemeProjectEditView.cpp)

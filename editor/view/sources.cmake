target_sources(kslmqcommonedit PRIVATE
  view/EditInformationDialogController.cpp)

target_sources(kslmqcommonedit PRIVATE
  main/PrintMainBase.cpp main/ResourceSelector.cpp main/EditFuncView.cpp)
target_sources(kslmqcommonedit PRIVATE main/PrintAddOnEditView.cpp main/ShowCaseCheck.cpp main/WorkManagerPlugIn.cpp main/PrintAddOnTheme.cpp main/PageSlotFilling.cpp main/PrintPositioning.cpp main/PrintAddOnText.cpp)
target_sources(kslmqcommonedit PRIVATE main/WorkPagePreview.cpp main/ProposalPreviewExec.cpp)

target_sources(kslmqcommonedit PRIVATE
  page/SlotView.cpp page/SlotViewController.cpp page/PrintPreview.cpp page/EditPageManagerBase.cpp
  page/EditPrintData.cpp)
target_sources(kslmqcommonedit PRIVATE page/EditPageManagerSelection.cpp page/SlotViewControllerTracking.cpp)
target_sources(kslmqcommonedit PRIVATE page/SlotDateView.cpp page/SlotViewControllerEditing.cpp page/ProjectBackuperForMendra.cpp)
target_sources(kslmqcommonedit PRIVATE page/EditPageManagerCommands.cpp page/EditAlignment.cpp)
target_sources(kslmqcommonedit PRIVATE page/SlotViewControllerSync.cpp)

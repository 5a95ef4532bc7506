target_sources(kslmqcommonedit PRIVATE
  screen/PageScrollView.cpp screen/PageThumbnailListViewUpdownButton.cpp screen/PageThumbnailListViewController.cpp
  screen/ControlViewController.cpp screen/PageViewController.cpp screen/EditViewBaseController.cpp
  screen/EditTrackerOverlay.cpp)
target_sources(kslmqcommonedit PRIVATE
  screen/EditTrackerOverlayCommands.cpp screen/EditContextMenuController.cpp screen/PageObjectOuterOperatorController.cpp)
target_sources(kslmqcommonedit PRIVATE screen/EditFuncViewController.cpp)

target_sources(kslmqcommonedit PRIVATE
  screen/PageScrollView.cpp screen/PageThumbnailListViewUpdownButton.cpp screen/PageThumbnailListViewController.cpp
  screen/ControlViewController.cpp screen/PageViewController.cpp screen/EditViewBaseController.cpp
  screen/EditTrackerOverlay.cpp)
target_sources(kslmqcommonedit PRIVATE screen/PictureThumbnail.cpp screen/PictureThumbnailListViewItem.cpp
  screen/PictureThumbnailListViewController.cpp screen/EditUndoMaterialAddOrRemove.cpp)
target_sources(kslmqcommonedit PRIVATE screen/SlotOperatorController.cpp screen/SlotCanvasEvents.cpp)

target_sources(kslmqgxcontrol PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GXCollectionColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXCollectionResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXCollectionViewLayoutManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXCollectionViewItemObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXCollectionViewItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXOperationQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXSelectorOperation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXThumbnailCacheManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXCollectionView.h
  ${CMAKE_CURRENT_LIST_DIR}/GXCollectionView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXCollectionViewLoading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXCollectionViewInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXDragImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXThumbnailDecorations.h
  ${CMAKE_CURRENT_LIST_DIR}/GXThumbnailDecorations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXThumbnailCollectionViewItemObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GXThumbnailCollectionViewItem.cpp)

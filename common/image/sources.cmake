target_sources(kslmqcommon PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DCFWrapper.cpp)
target_sources(kslmqcommon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CGColorSpace.cpp ${CMAKE_CURRENT_LIST_DIR}/CGBitmapContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageMemory.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageFileWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CGImageUtility.cpp ${CMAKE_CURRENT_LIST_DIR}/NSImageUtility.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MendraUtility.cpp ${CMAKE_CURRENT_LIST_DIR}/FacePosition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaceImageUtility.cpp ${CMAKE_CURRENT_LIST_DIR}/ResourceImageCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceImage.cpp ${CMAKE_CURRENT_LIST_DIR}/ReducedJpeg.cpp)
target_link_libraries(kslmqcommon PUBLIC LumenoPlatformImageIO)

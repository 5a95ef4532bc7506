lumeno_deliverable(OMRACommon LIBRARY
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OMRAPaperSizeTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OMRAKeywordTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OMRAPreviewGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OMRASettingItems.cpp
  FOLDERS ${CMAKE_CURRENT_LIST_DIR}
  PUBLIC_LINKS LumenoPrintEngineInterface Qt6::Core)

lumeno_deliverable(kslmqomrahelper LIBRARY
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OMRAPrinterHelper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OMRAManagerHelper.cpp
  FOLDERS ${CMAKE_CURRENT_LIST_DIR}
  PUBLIC_LINKS OMRAMac Qt6::Core)

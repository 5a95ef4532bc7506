lumeno_deliverable(OMRAMac LIBRARY
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OMRABackendLoader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OMRAPrintRenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OMRAEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OMRAPrinterWait.cpp
  FOLDERS ${CMAKE_CURRENT_LIST_DIR}
  PUBLIC_LINKS LumenoPrintEngineInterface Qt6::Core Qt6::Gui
  LINKS LumenoPlatform Qt6::Widgets)

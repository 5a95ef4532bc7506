# The back end over the printing system: CUPS queues and IPP printers named in
# LUMENO_IPP_PRINTERS.
lumeno_deliverable(OMRACups PLUGIN
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OMRACupsDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OMRACupsBackend.cpp
  FOLDERS ${CMAKE_CURRENT_LIST_DIR}
  PRINCIPAL_CLASS OMRACupsBackend
  LINKS OMRACommon LumenoPlatform LumenoPlatformPrint Qt6::Core)

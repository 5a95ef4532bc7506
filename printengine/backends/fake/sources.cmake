# The scripted back end of the tests and demonstrations.
lumeno_deliverable(OMRAFake PLUGIN
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OMRAFakeDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OMRAFakeBackend.cpp
  FOLDERS ${CMAKE_CURRENT_LIST_DIR}
  PRINCIPAL_CLASS OMRAFakeBackend
  LINKS OMRACommon LumenoPlatform Qt6::Core)

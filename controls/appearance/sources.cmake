# Parts images and the colour tables.
file(GLOB appearance_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
target_sources(kslmqgxcontrol PRIVATE ${appearance_sources})

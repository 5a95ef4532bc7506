target_sources(kslmqcommon PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DCFWrapper.cpp)

target_sources(kslmqgxcontrol PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GXSaveFileNameTextField.cpp)

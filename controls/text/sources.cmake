# Text fields: the HUD text cell, the base field with its end-of-editing observer, file-name,
# save-name, completion, number and range fields.
file(GLOB text_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
target_sources(kslmqgxcontrol PRIVATE ${text_sources})

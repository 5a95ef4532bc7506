# HUD widgets: buttons, pop-up and combo box, sliders, scroll views, expander, split and area
# views, colour wells.
file(GLOB hud_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
target_sources(kslmqgxcontrol PRIVATE ${hud_sources})

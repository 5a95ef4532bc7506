target_sources(LumenoHost PRIVATE probe/JourneyProbe.cpp)
# The probe waits for the X server to show the program's paints before a screenshot.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(LumenoHost PUBLIC PkgConfig::XCB)

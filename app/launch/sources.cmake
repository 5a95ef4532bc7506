target_sources(LumenoHost PRIVATE launch/AddOnLauncher.cpp)

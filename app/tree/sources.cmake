target_sources(LumenoHost PRIVATE tree/DirectoryInfo.cpp)

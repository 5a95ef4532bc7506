target_sources(LumenoHost PRIVATE settings/DiraVudeSettings.cpp)

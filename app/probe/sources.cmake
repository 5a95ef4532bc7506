target_sources(LumenoHost PRIVATE probe/JourneyProbe.cpp)

target_sources(LumenoHost PRIVATE common/DialogLook.cpp common/HostBundle.cpp common/HostMessages.cpp)

target_sources(LumenoHost PRIVATE
  welcome/AnalyzeFolderArrayController.cpp welcome/AnalyzeFolderInfo.cpp welcome/WelcomeWindowController.cpp)

target_sources(LumenoHost PRIVATE
  window/ApplicationView.cpp window/MainWindow.cpp window/MainWindowFrame.cpp window/MainWindowNib.cpp
  window/CloseWindowKey.cpp window/ManualWindow.cpp window/SplashWindow.cpp)

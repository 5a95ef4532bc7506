target_sources(LumenoHost PRIVATE
  addon/AddOnLog.cpp addon/AddOnData.cpp addon/AddOnManager.cpp addon/DiraVudeInterface.cpp
  addon/ExecAddOnHost.cpp)

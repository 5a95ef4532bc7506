target_sources(LumenoPersonParts PRIVATE
  frame/PersonMain.cpp frame/PersonView.cpp frame/PersonNotifyEvent.cpp frame/PersonTimer.cpp)

target_sources(LumenoPersonParts PRIVATE
  hub/PersonViewController.cpp hub/PersonViewControllerHost.cpp hub/PersonViewControllerTree.cpp
  hub/PersonControlViewController.cpp hub/PersonFuncViewController.cpp hub/PersonViewMenuController.cpp
  hub/PersonGridScreen.cpp)

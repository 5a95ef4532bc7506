target_sources(LumenoHost PRIVATE
  splitview/AddOnButtonView.cpp splitview/AddOnViewController.cpp splitview/FolderViewPlaceholder.cpp
  splitview/SimpleViewController.cpp)

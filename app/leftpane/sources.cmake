target_sources(LumenoHost PRIVATE
  leftpane/InfoImageCell.cpp leftpane/InfoTextCell.cpp leftpane/InfoViewController.cpp
  leftpane/LeftViewController.cpp)

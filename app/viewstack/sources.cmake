target_sources(LumenoHost PRIVATE viewstack/RightPaneViewStack.cpp viewstack/ViewManager.cpp)

target_sources(LumenoHost PRIVATE launch/AddOnLauncher.cpp launch/AppTemporaryFolder.cpp launch/ApplicationIcon.cpp launch/CloseRequestFilter.cpp
  launch/DiraVudeLaunchSteps.cpp launch/LaunchRequestRouter.cpp launch/MenuTrackingPause.cpp
  launch/StartWatch.cpp)
target_sources(LumenoHost PRIVATE launch/ReopenRequest.cpp)

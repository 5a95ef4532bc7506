target_sources(kslmqworkmanager PRIVATE
  manager/WKXLayoutAnalysis.cpp manager/WKXAnalyzer.cpp manager/BackgroundManager.cpp manager/WorkFolderWriter.cpp
  manager/WorkManager.cpp manager/WorkManagerSave.cpp manager/WorkManagerDesign.cpp manager/WorkManagerPages.cpp
  manager/WorkManagerBackgrounds.cpp)
target_sources(kslmqworkmanager PRIVATE manager/TimeSliceWorkManager.cpp)

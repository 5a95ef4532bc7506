target_sources(kslmqcommonedit PRIVATE
  project/ProjectFileIdentifier.cpp project/ProjectFileController.cpp project/ProjectFileManager.cpp
  project/ProjectDeletionExecBase.cpp project/DamagedProjectFiles.cpp)

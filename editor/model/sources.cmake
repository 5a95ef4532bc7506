target_sources(kslmqcommonedit PRIVATE
  model/EditDataManagerBase.cpp model/EditDataManagerRecords.cpp model/EditDataManagerSettings.cpp
  model/EditDataManagerLimits.cpp model/EditDataManagerPages.cpp model/EditDataManagerPageOps.cpp model/EditDataConverterBetweenDifferentVersions.cpp
  model/PageObjectControllerBase.cpp model/SolidColorArchive.cpp model/ProjectDataEvacuater.cpp)
target_sources(kslmqcommonedit PRIVATE model/EditDataManagerObjects.cpp model/PageObjectPlacement.cpp)

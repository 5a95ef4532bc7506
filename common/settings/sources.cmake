target_sources(kslmqcommon PRIVATE
  settings/GXFolderPath.cpp settings/DefaultSettings.cpp settings/ViewSettings.cpp settings/ScanSettings.cpp
  settings/GeneralSettings.cpp settings/PreferenceSettings.cpp)

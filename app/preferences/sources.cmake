target_sources(LumenoHost PRIVATE
  preferences/GeneralSettingsController.cpp preferences/LanguageSelectController.cpp
  preferences/PreferenceController.cpp preferences/RegionTable.cpp preferences/ScanSettingsController.cpp
  preferences/SettingsBaseController.cpp preferences/ViewSettingsController.cpp)

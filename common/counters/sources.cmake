target_sources(kslmqcommon PRIVATE
  counters/SurveyLib.cpp counters/SurveyItemList.cpp counters/SurveyWrapper.cpp counters/win32_FileSystem.cpp)

target_sources(kslmqcommon PRIVATE
  util/FileAttributes.cpp util/GXHelper.cpp util/SafeFileOperations.cpp util/Localizations.cpp)

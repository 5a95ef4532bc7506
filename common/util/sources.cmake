target_sources(kslmqcommon PRIVATE
  util/FileAttributes.cpp util/GXHelper.cpp util/SafeFileOperations.cpp util/Localizations.cpp
  util/CommonFramework.cpp util/ExifDates.cpp util/FileUtility.cpp util/FileUtilityFileInformation.cpp
  util/GXCommonResourceProvider.cpp util/NSXMLDocumentUtility.cpp util/NSDictionaryUtility.cpp
  util/NSDateUtility.cpp util/NSMenuUtility.cpp util/NSSortDescriptorUtility.cpp)
# Movie utilities and the maker-movie test.
target_sources(kslmqcommon PRIVATE
  util/RalvoMovieCheck.cpp util/IsRalvoH264MP4MovieUtility.cpp util/MovieUtility.cpp)
target_link_libraries(kslmqcommon PUBLIC LumenoPlatformMedia)

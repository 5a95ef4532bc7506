target_sources(kslmqcommon PRIVATE
  util/FileAttributes.cpp util/GXHelper.cpp util/SafeFileOperations.cpp util/Localizations.cpp
  util/CommonFramework.cpp util/FileUtility.cpp util/FileUtilityFileInformation.cpp
  util/GXCommonResourceProvider.cpp util/NSXMLDocumentUtility.cpp util/NSDictionaryUtility.cpp
  util/NSDateUtility.cpp util/NSMenuUtility.cpp util/NSSortDescriptorUtility.cpp
  util/LengthUnitConverter.cpp util/GXFormatter.cpp util/GXNumberFormatter.cpp util/GXStringFormatter.cpp
  util/GXRangeFormatter.cpp util/GXURLConnectionOperation.cpp util/ScanUtilityLocator.cpp util/Trash.cpp)
# The web view brings in Qt WebEngine, which only the premium-material add-on needs: it is built
# into kslmqcommonweb, beside kslmqcommon.
if(TARGET kslmqcommonweb)
  target_sources(kslmqcommonweb PRIVATE util/GXWebViewController.cpp util/GXWebScriptBridge.cpp util/GXWebScriptBridge.h)
endif()
# Movie utilities and the maker-movie test.
target_sources(kslmqcommon PRIVATE
  util/RalvoMovieCheck.cpp util/IsRalvoH264MP4MovieUtility.cpp util/MovieUtility.cpp)
target_link_libraries(kslmqcommon PUBLIC LumenoPlatformMedia)

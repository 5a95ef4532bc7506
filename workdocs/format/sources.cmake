target_sources(kslmqworkmanager PRIVATE
  format/WKXAttributeFormatter.cpp format/WKXReferenceScope.cpp format/WKXPageDocument.cpp
  format/WKXPictureCache.cpp)

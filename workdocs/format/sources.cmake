target_sources(kslmqworkmanager PRIVATE
  format/WKXAttributeFormatter.cpp format/WKXReferenceScope.cpp)

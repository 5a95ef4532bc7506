target_sources(LumenoPersonParts PRIVATE
  support/PersonBundle.cpp support/PersonViewResource.cpp support/PersonViewSettings.cpp support/PersonViewAlert.cpp)

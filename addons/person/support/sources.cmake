target_sources(LumenoPersonParts PRIVATE
  support/PersonBundle.cpp support/PersonViewResource.cpp support/PersonViewSettings.cpp support/PersonViewAlert.cpp
  support/PersonFaceObject.cpp support/PersonFaceItem.cpp support/PersonNameField.cpp
  support/PersonDetailViewer.cpp support/PersonFaceNameEditor.cpp)

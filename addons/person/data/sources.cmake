target_sources(LumenoPersonParts PRIVATE
  data/PersonRecords.cpp data/PersonViewDataItem.cpp data/PersonViewFaceData.cpp data/PersonViewFileData.cpp
  data/PersonViewDataManager.cpp data/PersonNaming.cpp)

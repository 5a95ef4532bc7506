target_sources(kslmqworkmanager PRIVATE
  layout/APPElement.cpp layout/APPElementParser.cpp layout/APPAPPElement.cpp layout/APPEntryElement.cpp
  layout/APPFCellElement.cpp layout/APPCellElement.cpp layout/APPFImageboxElement.cpp
  layout/APPImageboxElement.cpp layout/APPPropertyElement.cpp layout/APPFSTextElement.cpp
  layout/APPFTextboxElement.cpp layout/WKXFigureElement.cpp)

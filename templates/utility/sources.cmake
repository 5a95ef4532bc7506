target_sources(kslmqtemplateutility PRIVATE
  utility/TemplateXML.cpp utility/TemplateUtilityDesignList.cpp utility/TemplateUtilityImageInfo.cpp
  utility/TemplateUtilityLayoutInfo.cpp utility/TemplateUtilitySourceInfo.cpp utility/TemplateUtilityPageDocuments.cpp
  utility/TemplateUtilityElements.cpp)

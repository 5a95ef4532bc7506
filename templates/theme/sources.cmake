target_sources(kslmqtemplateutility PRIVATE theme/ThemeUtility.cpp)

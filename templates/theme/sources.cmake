target_sources(kslmqtemplateutility PRIVATE theme/ThemeUtility.cpp theme/ThemeExInfoParser.cpp)

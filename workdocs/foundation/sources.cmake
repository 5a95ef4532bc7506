target_sources(kslmqworkmanager PRIVATE
  foundation/NSScanner.cpp foundation/NSDataExtention.cpp foundation/NSBezierPathExtention.cpp
  foundation/NSStringExtention.cpp)
target_sources(kslmqworkmanager PRIVATE foundation/NaturalOrder.cpp)

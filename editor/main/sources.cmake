target_sources(kslmqcommonedit PRIVATE
  main/PrintMainBase.cpp main/ResourceSelector.cpp main/EditFuncView.cpp)

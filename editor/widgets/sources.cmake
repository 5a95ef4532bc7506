target_sources(kslmqcommonedit PRIVATE
  widgets/EditOperatorButton.cpp widgets/ActionPopUpButton.cpp widgets/EditOperatorPanelView.cpp)

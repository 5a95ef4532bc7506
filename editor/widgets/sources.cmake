target_sources(kslmqcommonedit PRIVATE
  widgets/EditOperatorButton.cpp widgets/ActionPopUpButton.cpp widgets/EditOperatorPanelView.cpp)
target_sources(kslmqcommonedit PRIVATE
  widgets/EditOperatorSlider.cpp widgets/HitTestThroughView.cpp widgets/EditOpenCloseButton.cpp)
target_sources(kslmqcommonedit PRIVATE widgets/EditOperatorColorWell.cpp)
target_sources(kslmqcommonedit PRIVATE widgets/FontPopUpButton.cpp widgets/KeyedSliderStore.cpp)

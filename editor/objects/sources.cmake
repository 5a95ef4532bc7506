target_sources(kslmqcommonedit PRIVATE
  objects/TextBoxViewController.cpp objects/TextView.cpp objects/ArcTextView.cpp objects/ArcTextBoxOperations.cpp
  objects/PasteShift.cpp objects/TextGlyphPainter.cpp objects/TextBoxOperatorController.cpp objects/TextInputView.cpp
  objects/TextBoxViewControllerMenu.cpp)

target_sources(kslmqcommon PRIVATE
  ui/UiText.cpp ui/ModalWindowController.cpp ui/MessageWindow.cpp ui/MessageWindowWorkerArgument.cpp
  ui/MessageWindowController.cpp ui/AlertPanel.cpp ui/MessageUtility.cpp
  ui/GXTitlelessWindow.cpp ui/GXTitlelessPanel.cpp ui/GXTooltipWindowController.cpp ui/GXTransparentView.cpp
  ui/GXSettingDialogView.cpp ui/NSViewUtility.cpp ui/GXMenuItemFavoriteRate.cpp ui/GXFadeAnimation.cpp
  ui/GXGeometry.cpp ui/GXBezierPathLine.cpp ui/NSBezierPathUtility.cpp)
target_sources(kslmqcommon PRIVATE ui/AddOnMenuBar.cpp ui/AccessibleItems.cpp ui/InterfaceFont.cpp ui/FileChooser.cpp ui/FileChooserDialog.cpp ui/ChooserIconProvider.cpp
  ui/MenuKeys.cpp)

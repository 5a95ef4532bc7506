target_sources(LumenoHost PRIVATE
  tree/DirectoryInfo.cpp tree/FolderNodeBuilder.cpp tree/GMenuTextFieldCell.cpp tree/GMenuTextFieldCellColors.cpp
  tree/GlobalMenuFormatter.cpp tree/GlobalMenuNameField.cpp tree/GlobalMenuNodeOrder.cpp
  tree/GlobalMenuOutlineView.cpp tree/GlobalMenuPasteboard.cpp tree/GlobalMenuTreeModel.cpp tree/NaturalNameOrder.cpp tree/SystemVolumes.cpp
  tree/TreeFolderWorker.cpp tree/TreeViewController.cpp tree/TreeViewControllerBuild.cpp
  tree/TreeViewControllerDragDrop.cpp tree/TreeViewControllerFolderCommands.cpp tree/TreeViewControllerMenus.cpp
  tree/TreeViewControllerSelection.cpp)
# The tree keeps the catalog in step with its folder commands.
target_link_libraries(LumenoHost PUBLIC kslmqfiledbutility kslmqdbhelper)
set_target_properties(LumenoHost PROPERTIES AUTOMOC ON)

# The tree's images in the application's resources, drawn at build time.
set(tree_images_stamp ${CMAKE_CURRENT_BINARY_DIR}/tree-images.stamp)
add_custom_command(OUTPUT ${tree_images_stamp}
  COMMAND lumeno-tree-appearance ${LUMENO_APP_DIR}/Resources
  COMMAND ${CMAKE_COMMAND} -E touch ${tree_images_stamp}
  DEPENDS lumeno-tree-appearance
  COMMENT "Drawing the navigation tree's images" VERBATIM)
# Its texts join the host's table (app/CMakeLists.txt).
add_custom_target(LumenoTree_resources ALL DEPENDS ${tree_images_stamp})
add_dependencies(LumenoHost LumenoTree_resources)

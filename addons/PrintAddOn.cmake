# lumeno_print_addon(<Folder> SOURCES ... [LINKS ...]): the main bundle kslmq<folder>main.plugin
# of a print add-on, staged beside its entry bundle in AddOn/<Folder>, its principal class
# <Folder>Main. The classes are also built as objects (kslmq<folder>main_objects) for the
# tests. The project nodes of the tree take the entry bundle's tree icons.
function(lumeno_print_addon folder)
  cmake_parse_arguments(P "" "" "SOURCES;LINKS" ${ARGN})
  string(TOLOWER ${folder} lower)
  set(main kslmq${lower}main)
  set(links kslmqcommon kslmqcommonedit kslmqtemplateutility kslmqgxcontrol Qt6::Widgets ${P_LINKS})
  add_library(${main}_objects OBJECT ${P_SOURCES})
  target_link_libraries(${main}_objects PUBLIC ${links})
  set_target_properties(${main}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
  lumeno_apply_warnings(${main}_objects)

  lumeno_deliverable(${main} PLUGIN
    DEST AddOn/${folder}
    SOURCES $<TARGET_OBJECTS:${main}_objects>
    LINKS ${links}
    PRINCIPAL_CLASS ${folder}Main
    IDENTIFIER org.lumeno.addon.${lower}main
    RESOURCES Resources)

  get_target_property(bundle ${main} LUMENO_BUNDLE_DIR)
  get_target_property(entry kslmq${lower} LUMENO_BUNDLE_DIR)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${lower}-icons.stamp)
  set(icons)
  foreach(state N R C D H)
    list(APPEND icons ${entry}/Resources/GlobalMenu_Icon_${folder}_${state}.png)
  endforeach()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy ${icons} ${bundle}/Resources/
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS kslmq${lower}_icons
    COMMENT "Copying the tree icons into ${main}.plugin" VERBATIM)
  add_custom_target(${main}_icons ALL DEPENDS ${stamp})
  add_dependencies(${main}_icons ${main}_resources kslmq${lower}_icons)
  add_dependencies(${main} ${main}_icons)
endfunction()

# lumeno_print_workmanager(<Folder> <Class> SOURCES ...): the add-on's work-manager plug-in
# kslmq<folder>workmanager.plugin, in the add-on's folder beside its main bundle.
function(lumeno_print_workmanager folder class)
  cmake_parse_arguments(P "" "" "SOURCES" ${ARGN})
  string(TOLOWER ${folder} lower)
  set(name kslmq${lower}workmanager)
  add_library(${name}_objects OBJECT ${P_SOURCES})
  target_link_libraries(${name}_objects PUBLIC kslmqworkmanager)
  set_target_properties(${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
  lumeno_apply_warnings(${name}_objects)
  lumeno_deliverable(${name} PLUGIN
    DEST AddOn/${folder}
    SOURCES $<TARGET_OBJECTS:${name}_objects>
    LINKS kslmqworkmanager
    PRINCIPAL_CLASS ${class}
    IDENTIFIER org.lumeno.addon.${lower}workmanager)
endfunction()

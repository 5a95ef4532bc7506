# Installs the build into STAGE with the prefix /usr, as a package build does, and checks the
# tree: the commands in bin lead into the application folder, the desktop's files are where
# it looks for them, the developers' programs stay out, and nothing refers to the build folder.
#   cmake -DBUILD=<build folder> -DSTAGE=<staging folder> -DAPP=<application folder below the
#         prefix> -DICON=<icon name> -P StageInstall.cmake
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(root ${STAGE}/usr)
set(faults "")
foreach(command lumeno catalogctl)
  file(REAL_PATH ${root}/bin/${command} target)
  if(NOT target MATCHES "^${root}/${APP}/" OR NOT EXISTS ${target})
    list(APPEND faults "bin/${command} does not lead into ${APP} (${target})")
  endif()
endforeach()
set(expected
  ${APP}/Lumeno ${APP}/lumeno-host ${APP}/Info.plist ${APP}/DiraVudeDefaultSettings.plist
  share/applications/${ICON}.desktop share/metainfo/${ICON}.metainfo.xml
  share/man/man1/lumeno.1 share/man/man1/catalogctl.1 share/doc/lumeno/README.md)
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${ICON}.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${root}/${file})
    list(APPEND faults "${file} is missing")
  endif()
endforeach()
foreach(program lumeno-thumbgrid lumeno-print-tree make-sample-library PlugIns/OMRAFake.plugin)
  if(EXISTS ${root}/${APP}/${program})
    list(APPEND faults "the developers' ${program} is installed")
  endif()
endforeach()
# The software centre shows under what licence the program comes.
set(metainfo "")
if(EXISTS ${root}/share/metainfo/${ICON}.metainfo.xml)
  file(READ ${root}/share/metainfo/${ICON}.metainfo.xml metainfo)
endif()
if(NOT metainfo MATCHES "<project_license>[^<]+</project_license>")
  list(APPEND faults "the metainfo names no project licence")
endif()
# Help's pages, every page they link to among them.
file(GLOB pages ${root}/${APP}/Resources/Manual/*.md)
if(NOT EXISTS ${root}/${APP}/Resources/Manual/manual.md)
  list(APPEND faults "Help's first page Resources/Manual/manual.md is missing")
endif()
foreach(page IN LISTS pages)
  file(READ ${page} text)
  # Markdown links to files beside the page: "(name.md)" or "(name.md#part)".
  string(REGEX MATCHALL "\\([^)#: ]+\\.md[)#]" links "${text}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\(([^)#: ]+)[)#]$" "\\1" target "${link}")
    get_filename_component(folder ${page} DIRECTORY)
    if(NOT EXISTS ${folder}/${target})
      get_filename_component(name ${page} NAME)
      list(APPEND faults "Help's page ${name} links to ${target}, which is not installed")
    endif()
  endforeach()
endforeach()

# The programs, libraries and add-ons find each other relative to themselves.
file(GLOB_RECURSE binaries ${root}/${APP}/*.so ${root}/${APP}/lumeno-host ${root}/${APP}/catalogctl)
foreach(binary IN LISTS binaries)
  execute_process(COMMAND readelf -d ${binary} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
  string(FIND "${dynamic}" "${BUILD}" at)
  if(NOT status EQUAL 0 OR NOT at EQUAL -1)
    file(RELATIVE_PATH name ${root} ${binary})
    list(APPEND faults "${name} looks for its libraries in the build folder")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "the installed tree:\n  ${text}")
endif()

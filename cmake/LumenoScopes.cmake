# Include scopes: what a target may include is what it is made of and what it links.
#
# Every header is named from the root of the tree ("platform/core/Bundle.h"), but no target sees
# the root itself. Each target has a folder <build>/scopes/<target> holding links to its own
# folders only, and that folder is its include folder; CMake hands it on to whatever links the
# target, as it does any include folder (through PUBLIC links further, through PRIVATE ones
# not). A header of a library that is not linked is then not found and fails to compile.
#
# A target's own folders are the folder of the CMakeLists.txt that declares it, or the folders
# named in its LUMENO_FOLDERS property (for several libraries declared in one CMakeLists.txt,
# relative to the root of the tree), together with the folder of each source it compiles from
# elsewhere (a test that builds another folder's fixture, a program that takes a few files of a
# library).
#
#   lumeno_headers_of(<target> <PUBLIC|PRIVATE|INTERFACE> <library>...)
#
# gives <target> the include scope of each library without linking it, for the part of a
# library that is declarations only: the interface of a plug-in loaded at run time, a structure
# of an engine whose library is opened by path. A call into a library still needs its link.
#
# At the end of the configure run the scopes are written, and with them <build>/scopes/layering.txt,
# one line per target (name, type, its own folders, the folders of sources it compiles from
# elsewhere, its include folders, its links), which the layering test (tools/layering) reads.

set(LUMENO_SCOPE_DIR ${CMAKE_BINARY_DIR}/scopes)

function(lumeno_headers_of target scope)
  # Recorded here and resolved when the scopes are written (lumeno_write_scopes): a generator
  # expression reading the library's include folders would read its outside libraries' too,
  # and CMake would then leave those out of the target's own list.
  set_property(TARGET ${target} APPEND PROPERTY _LUMENO_HEADERS_OF_${scope} ${ARGN})
endfunction()

# The scope folders of <library> and of the tree's targets its users link through it.
function(_lumeno_interface_scopes library out)
  set(seen "")
  set(pending ${library})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
      list(APPEND pending ${links})
    endif()
  endwhile()
  list(TRANSFORM seen PREPEND ${LUMENO_SCOPE_DIR}/)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_lumeno_resolve_headers_of target)
  foreach(scope PUBLIC PRIVATE INTERFACE)
    get_target_property(libraries ${target} _LUMENO_HEADERS_OF_${scope})
    if(NOT libraries)
      continue()
    endif()
    foreach(library IN LISTS libraries)
      if(NOT TARGET ${library})
        message(FATAL_ERROR "lumeno_headers_of(${target}): no target ${library}")
      endif()
      _lumeno_interface_scopes(${library} folders)
      target_include_directories(${target} ${scope} ${folders})
    endforeach()
  endforeach()
endfunction()

# Every target declared in <dir> and the folders below it.
function(_lumeno_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _lumeno_targets_below(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# True when <path> (relative to the root) lies in one of <folders>.
function(_lumeno_in_folders path folders out)
  set(inside FALSE)
  foreach(folder IN LISTS folders)
    string(FIND "${path}/" "${folder}/" at)
    if(at EQUAL 0)
      set(inside TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${inside} PARENT_SCOPE)
endfunction()

function(_lumeno_scope_of target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(own ${target} LUMENO_FOLDERS)
  if(NOT own)
    file(RELATIVE_PATH own ${CMAKE_SOURCE_DIR} ${dir})
  endif()
  foreach(folder IN LISTS own)
    if(folder STREQUAL "" OR folder MATCHES "^\\.\\.?(/|$)")
      message(FATAL_ERROR "${target}: the root of the tree or a folder outside it cannot be a target's own folder")
    endif()
  endforeach()
  # Folders of sources compiled from elsewhere in the tree (not generated ones).
  set(borrowed "")
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    set(sources "")
  endif()
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE in_tree)
    if(generated OR NOT in_tree)
      continue()
    endif()
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
    _lumeno_in_folders(${path} "${own};${borrowed}" known)
    if(NOT known)
      cmake_path(GET path PARENT_PATH folder)
      list(APPEND borrowed ${folder})
    endif()
  endforeach()

  # The links, written again only when the folders changed.
  set(scope ${LUMENO_SCOPE_DIR}/${target})
  set(record "${own}|${borrowed}")
  set(record_file ${LUMENO_SCOPE_DIR}/${target}.folders)
  set(previous "")
  if(EXISTS ${record_file})
    file(READ ${record_file} previous)
  endif()
  if(NOT previous STREQUAL record OR NOT IS_DIRECTORY ${scope})
    file(REMOVE_RECURSE ${scope})
    # A folder below one already linked is in the scope through it.
    set(folders ${own} ${borrowed})
    list(SORT folders)
    set(linked "")
    foreach(folder IN LISTS folders)
      _lumeno_in_folders(${folder} "${linked}" covered)
      if(covered)
        continue()
      endif()
      cmake_path(GET folder PARENT_PATH parent)
      file(MAKE_DIRECTORY ${scope}/${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${scope}/${folder} SYMBOLIC)
      list(APPEND linked ${folder})
    endforeach()
    file(WRITE ${record_file} "${record}")
  endif()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${scope})
    set(includes "$<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    target_include_directories(${target} PUBLIC ${scope})
    set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  if(NOT links)
    set(links "")
  endif()
  set(line "${target}\t${type}\t${own}\t${borrowed}\t${includes}\t${links}\n")
  set_property(GLOBAL APPEND_STRING PROPERTY _LUMENO_LAYERING "${line}")
endfunction()

function(lumeno_write_scopes)
  _lumeno_targets_below(${CMAKE_SOURCE_DIR} targets)
  set_property(GLOBAL PROPERTY _LUMENO_LAYERING "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY")
      _lumeno_scope_of(${target})
      _lumeno_resolve_headers_of(${target})
    endif()
  endforeach()
  get_property(lines GLOBAL PROPERTY _LUMENO_LAYERING)
  file(GENERATE OUTPUT ${LUMENO_SCOPE_DIR}/layering.txt CONTENT "${lines}")
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lumeno_write_scopes)

# Helpers that declare the tree's targets in one line each.
#
#   lumeno_deliverable(<name> <LIBRARY|PLUGIN|PROGRAM|STATIC|OBJECT>
#       SOURCES ...            sources of the target
#       LINKS ...              private links (deliverables, Qt6::..., outside libraries)
#       PUBLIC_LINKS ...       links that the target's users need too
#       DEST <folder>          PLUGIN: folder below the application folder (default PlugIns), or absolute
#                              PROGRAM: folder below the application folder (default: the folder itself)
#       PRINCIPAL_CLASS <cls>  PLUGIN: principal class written to Info.plist
#       IDENTIFIER <id>        PLUGIN: bundle identifier (default org.lumeno.<name>)
#       BUNDLE_NAME <file>     PLUGIN: name of the bundle and its shared object when it is not
#                              the target's (a test's stand-in for a deliverable)
#       INFO <key> <value>...  PLUGIN: further string entries of Info.plist
#       RESOURCES <path>...    PLUGIN: files or folders copied into the bundle's Resources/
#       NO_BUNDLE_ENTRY        PLUGIN: leave out the entry function the loader asks for
#                              (platform/core/BundleEntry.h); only for fixtures the loader
#                              must refuse
#       FOLDERS <folder>...    the target's own folders, when they are not the folder of this
#                              CMakeLists.txt (several libraries declared in one folder); see
#                              cmake/LumenoScopes.cmake
#       PLAIN)                 standard C++ only: no Qt include paths are added
#
#   lumeno_add_test(<name> SOURCES ... LINKS ... [QT_MAIN] [TIMEOUT s] [ENV k=v ...] [SERIAL])
#   lumeno_fuzz_target(<name> SOURCES ... LINKS ... SEEDS <dir>...)
#   lumeno_bench(<name> SOURCES ... LINKS ...)
#   lumeno_add_journeys(<name> SOURCES ... [LINKS ...] [TIMEOUT s])   (cmake/LumenoJourney.cmake)
#
# The libraries, plug-ins and programs staged in the application folder are listed in the global
# property LUMENO_APP_TARGETS, on which the journeys depend; lumeno_staged(<target>...) adds a
# target that writes there by other means (generated themes, a plug-in of its own making).

include(GoogleTest)
# Every header is named from the root of the tree ("platform/core/Bundle.h"), but a target sees
# only its own folders and those of what it links: a header of a library it does not link is not
# found and fails to compile (cmake/LumenoScopes.cmake).
include(LumenoScopes)

function(lumeno_apply_warnings target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE ${LUMENO_WARNING_FLAGS})
endfunction()

function(lumeno_deliverable name kind)
  cmake_parse_arguments(D "PLAIN;NO_BUNDLE_ENTRY" "DEST;PRINCIPAL_CLASS;IDENTIFIER;BUNDLE_NAME"
    "SOURCES;LINKS;PUBLIC_LINKS;INFO;RESOURCES;FOLDERS" ${ARGN})
  if(kind STREQUAL "LIBRARY")
    add_library(${name} SHARED ${D_SOURCES})
    set_property(GLOBAL APPEND PROPERTY LUMENO_APP_TARGETS ${name})
  elseif(kind STREQUAL "STATIC")
    add_library(${name} STATIC ${D_SOURCES})
  elseif(kind STREQUAL "OBJECT")
    add_library(${name} OBJECT ${D_SOURCES})
  elseif(kind STREQUAL "PLUGIN")
    if(NOT D_NO_BUNDLE_ENTRY)
      set(entry_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_bundle_entry.cpp)
      file(GENERATE OUTPUT ${entry_source} CONTENT
"// Generated: the entry function that the bundle loader asks for.
#include \"platform/core/BundleEntry.h\"
LUMENO_BUNDLE_ENTRY()
")
      list(APPEND D_SOURCES ${entry_source})
    endif()
    add_library(${name} MODULE ${D_SOURCES})
    if(NOT D_DEST)
      set(D_DEST PlugIns)
    endif()
    if(NOT D_BUNDLE_NAME)
      set(D_BUNDLE_NAME ${name})
    endif()
    if(IS_ABSOLUTE ${D_DEST})
      set(bundle_dir ${D_DEST}/${D_BUNDLE_NAME}.plugin)
    else()
      set(bundle_dir ${LUMENO_APP_DIR}/${D_DEST}/${D_BUNDLE_NAME}.plugin)
    endif()
    set_target_properties(${name} PROPERTIES
      PREFIX "" SUFFIX ".so" OUTPUT_NAME ${D_BUNDLE_NAME}
      LIBRARY_OUTPUT_DIRECTORY ${bundle_dir})
    if(NOT D_IDENTIFIER)
      set(D_IDENTIFIER "org.lumeno.${name}")
    endif()
    set(extra "")
    list(LENGTH D_INFO n_info)
    if(n_info GREATER 0)
      math(EXPR last "${n_info} - 1")
      foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET D_INFO ${i} k)
        list(GET D_INFO ${j} v)
        string(APPEND extra "\t<key>${k}</key>\n\t<string>${v}</string>\n")
      endforeach()
    endif()
    set(principal "")
    if(D_PRINCIPAL_CLASS)
      set(principal "\t<key>NSPrincipalClass</key>\n\t<string>${D_PRINCIPAL_CLASS}</string>\n")
    endif()
    file(GENERATE OUTPUT ${bundle_dir}/Info.plist CONTENT
"<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">
<plist version=\"1.0\">
<dict>
\t<key>CFBundleExecutable</key>
\t<string>${D_BUNDLE_NAME}.so</string>
\t<key>CFBundleIdentifier</key>
\t<string>${D_IDENTIFIER}</string>
\t<key>CFBundleName</key>
\t<string>${D_BUNDLE_NAME}</string>
\t<key>CFBundleVersion</key>
\t<string>${PROJECT_VERSION}</string>
\t<key>CFBundleShortVersionString</key>
\t<string>${PROJECT_VERSION}</string>
${principal}${extra}</dict>
</plist>
")
    if(D_RESOURCES)
      lumeno_copy_resources(${name}_resources ${bundle_dir}/Resources "Resources of ${name}.plugin" ${D_RESOURCES})
      add_dependencies(${name} ${name}_resources)
    endif()
    set_property(TARGET ${name} PROPERTY LUMENO_BUNDLE_DIR ${bundle_dir})
    if(NOT IS_ABSOLUTE ${D_DEST})
      set_property(GLOBAL APPEND PROPERTY LUMENO_APP_TARGETS ${name})
    endif()
  elseif(kind STREQUAL "PROGRAM")
    add_executable(${name} ${D_SOURCES})
    set(out ${LUMENO_APP_DIR})
    if(D_DEST)
      set(out ${LUMENO_APP_DIR}/${D_DEST})
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out})
    set_property(GLOBAL APPEND PROPERTY LUMENO_APP_TARGETS ${name})
  else()
    message(FATAL_ERROR "lumeno_deliverable(${name}): unknown kind ${kind}")
  endif()
  if(D_LINKS)
    target_link_libraries(${name} PRIVATE ${D_LINKS})
  endif()
  if(D_PUBLIC_LINKS)
    target_link_libraries(${name} PUBLIC ${D_PUBLIC_LINKS})
  endif()
  if(kind STREQUAL "PLUGIN" AND NOT D_NO_BUNDLE_ENTRY)
    # The entry function's header.
    target_link_libraries(${name} PRIVATE LumenoPlatform)
  endif()
  if(D_FOLDERS)
    set(folders "")
    foreach(folder IN LISTS D_FOLDERS)
      cmake_path(ABSOLUTE_PATH folder NORMALIZE)
      file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
      list(APPEND folders ${folder})
    endforeach()
    set_property(TARGET ${name} PROPERTY LUMENO_FOLDERS ${folders})
  endif()
  lumeno_apply_warnings(${name})
endfunction()

function(lumeno_staged)
  set_property(GLOBAL APPEND PROPERTY LUMENO_APP_TARGETS ${ARGN})
endfunction()

# lumeno_copy_resources(<target> <folder> <comment> <file or folder>...)
# The target copies the files, and what the folders hold, into <folder> when one of them has
# changed since the last copy, not on every build. The folders' files are listed again at each
# build, so that a file added to one is copied too.
function(lumeno_copy_resources target folder comment)
  set(copies "")
  set(inputs "")
  foreach(res IN LISTS ARGN)
    get_filename_component(abs ${res} ABSOLUTE)
    if(IS_DIRECTORY ${abs})
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${abs}/*)
      list(APPEND inputs ${files})
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_directory ${abs} ${folder})
    else()
      list(APPEND inputs ${abs})
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${abs} ${folder}/)
    endif()
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder} ${copies}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${inputs}
    COMMENT "${comment}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()

function(lumeno_add_test name)
  cmake_parse_arguments(T "QT_MAIN;SERIAL" "TIMEOUT" "SOURCES;LINKS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QT_MAIN)
    target_link_libraries(${name} PRIVATE LumenoTestMainQt)
  else()
    target_link_libraries(${name} PRIVATE LumenoTestMain)
  endif()
  target_link_libraries(${name} PRIVATE LumenoTestSupport GTest::gtest GTest::gmock ${T_LINKS})
  lumeno_apply_warnings(${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # The test's environment goes into "<program>.env" beside it, read by the test main, so
  # that the program runs the same under ctest and by hand.
  set(env QT_QPA_PLATFORM=offscreen LUMENO_SOURCE_DIR=${CMAKE_SOURCE_DIR} LUMENO_BINARY_DIR=${CMAKE_BINARY_DIR}
    LUMENO_APP_DIR=${LUMENO_APP_DIR} ${T_ENV})
  list(JOIN env "\n" env_text)
  file(GENERATE OUTPUT $<TARGET_FILE:${name}>.env CONTENT "${env_text}\n")
  # OpenMP (under the OCR engine) reads its settings when it loads, before the .env file is
  # read: one thread a program, or on a busy machine its threads spin waiting for each other
  # and a page takes minutes instead of a second.
  set(props TIMEOUT ${T_TIMEOUT} ENVIRONMENT OMP_THREAD_LIMIT=1)
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}."
    PROPERTIES ${props})
  # The whole program once more in one process, as it runs by hand: what one test leaves
  # behind (a timer, a global, a thread) and another trips over shows up only there.
  add_test(NAME ${name}.AllInOneProcess COMMAND ${name})
  set(whole_props TIMEOUT 900 ENVIRONMENT OMP_THREAD_LIMIT=1)
  if(T_SERIAL)
    list(APPEND whole_props RUN_SERIAL TRUE)
  endif()
  set_tests_properties(${name}.AllInOneProcess PROPERTIES ${whole_props})
endfunction()

# Tests of a test program run once more under valgrind's memory checker, which sees every
# write past a block, also those of outside libraries' own assembly (which AddressSanitizer
# does not instrument): an invalid read, write or free fails the entry. Uninitialised values
# are not followed (the decoders' assembly reports too many of its own). Without valgrind the
# entry shows as skipped.
find_program(LUMENO_VALGRIND valgrind)
function(lumeno_add_memcheck name program filter)
  if(LUMENO_VALGRIND AND NOT LUMENO_SANITIZE)
    add_test(NAME ${name} COMMAND ${LUMENO_VALGRIND} -q --error-exitcode=99 --undef-value-errors=no
      $<TARGET_FILE:${program}> --gtest_filter=${filter})
  else()
    add_test(NAME ${name} COMMAND sh -c "echo 'valgrind is not installed (scripts/deps/build.txt)'; exit 77")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77 ENVIRONMENT OMP_THREAD_LIMIT=1)
endfunction()

# A fuzz entry point (LLVMFuzzerTestOneInput) is always built into a regression runner
# that replays the seed folders in every test run; with LUMENO_FUZZ it is also built
# as a libFuzzer program in ${CMAKE_BINARY_DIR}/fuzz/.
function(lumeno_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LINKS;SEEDS" ${ARGN})
  add_executable(${name}_regress ${F_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay.cpp)
  target_link_libraries(${name}_regress PRIVATE ${F_LINKS})
  lumeno_apply_warnings(${name}_regress)
  set(seed_args "")
  foreach(s IN LISTS F_SEEDS)
    get_filename_component(abs ${s} ABSOLUTE)
    list(APPEND seed_args ${abs})
  endforeach()
  add_test(NAME ${name}_seeds COMMAND ${name}_regress ${seed_args})
  set_tests_properties(${name}_seeds PROPERTIES TIMEOUT 600)
  if(LUMENO_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LINKS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    lumeno_apply_warnings(${name})
    add_dependencies(fuzzers ${name})
  endif()
endfunction()

# "make fuzz" builds the fuzz programs and what they link, not the whole tree.
if(LUMENO_FUZZ AND NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()

if(NOT TARGET benches)
  add_custom_target(benches)
endif()

# A benchmark sees the bench/ folder (its targets, and what the benchmarks share) beside what it
# links.
function(lumeno_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${B_SOURCES})
  target_link_libraries(${name} PRIVATE LumenoBench ${B_LINKS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUMENO_BENCH_DIR})
  lumeno_apply_warnings(${name})
  add_dependencies(benches ${name})
endfunction()

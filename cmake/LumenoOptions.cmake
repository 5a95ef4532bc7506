# Compiler settings shared by every target of the tree.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

option(LUMENO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LUMENO_WERROR "Treat warnings in our own code as errors" ON)
option(LUMENO_FUZZ "Build libFuzzer targets (needs clang)" OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Warnings apply to our targets only (through lumeno_apply_warnings); third-party
# headers come in as SYSTEM includes through their imported targets.
set(LUMENO_WARNING_FLAGS -Wall -Wextra)
if(LUMENO_WERROR AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND LUMENO_WARNING_FLAGS -Werror)
endif()

# A library's calls to its own functions bind within it at link time, not through the
# dynamic loader's search of every library at each start (a fifth of the start's time).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
endif()

if(LUMENO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(LUMENO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMENO_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Coverage feedback for library code; the fuzzer entry points link -fsanitize=fuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The staged application folder: what an installed Lumeno looks like.
set(LUMENO_APP_DIR ${CMAKE_BINARY_DIR}/LumenoApp)
set(LUMENO_LIB_DIR ${LUMENO_APP_DIR}/lib)
set(LUMENO_BENCH_DIR ${CMAKE_BINARY_DIR}/bench-bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${LUMENO_LIB_DIR})
# Programs and add-ons find the libraries relative to themselves, so that the folder works
# wherever it is copied: installed (cmake --install) it is used as it was built.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Journeys: the built application driven as a person drives it (app/tests/journey/Journey.h).
#
#   lumeno_add_journeys(<name> SOURCES ... [LINKS ...] [TIMEOUT s] [BY_HAND])
#
# builds the sources into the program <name> over the journey harness and adds one CTest entry
# for each LUMENO_JOURNEY(screen, What) line in them: journey_<screen>_<What>, labelled
# "journey", each run on its own (its own home and X server), so that they may run in parallel.
# BY_HAND: no CTest entries (the program is run by a make target of its own).
# The program depends on everything staged in the application folder (LUMENO_APP_TARGETS);
# the test journeys_build_the_staged_application checks that against the build's own steps.
function(lumeno_add_journeys name)
  cmake_parse_arguments(J "BY_HAND" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${J_SOURCES})
  target_link_libraries(${name} PRIVATE LumenoJourney ${J_LINKS})
  lumeno_apply_warnings(${name})
  if(NOT J_TIMEOUT)
    set(J_TIMEOUT 900)
  endif()
  file(GENERATE OUTPUT $<TARGET_FILE:${name}>.env CONTENT
"LUMENO_SOURCE_DIR=${CMAKE_SOURCE_DIR}\nLUMENO_BINARY_DIR=${CMAKE_BINARY_DIR}\nLUMENO_APP_DIR=${LUMENO_APP_DIR}\n")
  foreach(source IN LISTS J_SOURCES)
    if(J_BY_HAND)
      break()
    endif()
    get_filename_component(path ${source} ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(STRINGS ${path} lines REGEX "^LUMENO_JOURNEY\\([A-Za-z0-9]+, *[A-Za-z0-9]+\\)")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^LUMENO_JOURNEY\\(([A-Za-z0-9]+), *([A-Za-z0-9]+)\\).*" "\\1_\\2" journey "${line}")
      add_test(NAME journey_${journey} COMMAND ${name} --gtest_filter=Journey.${journey})
      # A journey that cannot set up what it needs skips, and shows as skipped.
      set_tests_properties(journey_${journey} PROPERTIES LABELS journey TIMEOUT ${J_TIMEOUT}
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endforeach()
  endforeach()
  # At the end of the configure run, when every staged target is declared (a deferred call's
  # arguments are read when it runs, hence the name written into the call).
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL lumeno_journey_dependencies [[${name}]])")
  get_property(programs GLOBAL PROPERTY LUMENO_JOURNEY_PROGRAMS)
  if(NOT programs AND CMAKE_GENERATOR STREQUAL "Ninja")
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lumeno_journey_dependency_check)
  endif()
  set_property(GLOBAL APPEND PROPERTY LUMENO_JOURNEY_PROGRAMS ${name})
endfunction()

# Whether each journey program, built alone, builds every step that stages the application
# (cmake/check-journey-dependencies.py); Ninja lists the steps.
function(lumeno_journey_dependency_check)
  get_property(programs GLOBAL PROPERTY LUMENO_JOURNEY_PROGRAMS)
  get_property(left_out GLOBAL PROPERTY LUMENO_DEVELOPER_PROGRAMS)
  list(JOIN left_out "|" left_out)
  add_test(NAME journeys_build_the_staged_application
    COMMAND python3 ${CMAKE_SOURCE_DIR}/cmake/check-journey-dependencies.py ${CMAKE_BINARY_DIR} ${LUMENO_APP_DIR}
      "${left_out}" ${programs})
endfunction()

function(lumeno_journey_dependencies name)
  get_property(targets GLOBAL PROPERTY LUMENO_APP_TARGETS)
  add_dependencies(${name} ${targets} Lumeno_resources Lumeno_images)
endfunction()

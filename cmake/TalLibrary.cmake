# Precompiled headers (TAL_PCH, on in ./test.sh): the standard library headers
# most files include, and GoogleTest in the test programs, are parsed once per
# build instead of once per file; they make up nearly all the text a compiler
# reads here. Only outside headers go in, never ours, so a change to a header
# of ours never rebuilds the whole tree; builds without TAL_PCH (build-dev,
# the Release build) still catch a missing #include.
set(TAL_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <functional> <list> <map> <memory> <mutex> <span> <string>
  <tuple> <utility> <vector>)
set(TAL_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> ${TAL_PCH_STD_HEADERS})
# A library this small gains less than it costs to wait for the shared header.
set(TAL_PCH_MIN_SOURCES 4)

# One target makes each precompiled header; the others reuse it (the flags of
# every target are the same), so it is built once, not once per folder.
function(tal_pch_donor donor headers links)
  if(TARGET ${donor})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/${donor}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Makes the shared precompiled header; nothing else.\n")
  endif()
  add_library(${donor} OBJECT ${source})
  target_link_libraries(${donor} PRIVATE ${links})
  target_precompile_headers(${donor} PRIVATE ${headers})
endfunction()

function(tal_use_pch name kind)
  list(LENGTH ARGN count)
  if(NOT TAL_PCH OR count LESS TAL_PCH_MIN_SOURCES)
    return()
  endif()
  if(kind STREQUAL "test")
    tal_pch_donor(tal_pch_test "${TAL_PCH_TEST_HEADERS}" "GTest::gmock;GTest::gtest")
    # The header is only reused by targets compiled with the same options.
    target_compile_options(tal_pch_test PRIVATE ${TAL_TEST_COMPILE_OPTIONS})
  elseif(kind STREQUAL "cold")
    tal_pch_donor(tal_pch_cold "${TAL_PCH_STD_HEADERS}" "")
    target_compile_options(tal_pch_cold PRIVATE ${TAL_COLD_COMPILE_OPTIONS})
  else()
    tal_pch_donor(tal_pch_${kind} "${TAL_PCH_STD_HEADERS}" "")
  endif()
  target_precompile_headers(${name} REUSE_FROM tal_pch_${kind})
  # The shared headers are C++; a C file of the same target goes without.
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# tal_library(NAME SOURCES... DEPENDS libs...)
# One static library per src folder; headers are included as "folder/File.h" from src/.
function(tal_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  tal_library_compile(${name} ${ARG_SOURCES})
endfunction()

# What a library of ours is compiled with beyond the defaults: the options of
# the libraries that the tests run only a few times (TAL_COLD_LIBRARIES), and
# the precompiled header of the libraries compiled like it.
function(tal_library_compile name)
  if(TAL_COLD_COMPILE_OPTIONS AND name IN_LIST TAL_COLD_LIBRARIES)
    target_compile_options(${name} PRIVATE ${TAL_COLD_COMPILE_OPTIONS})
    tal_use_pch(${name} cold ${ARGN})
  else()
    tal_use_pch(${name} std ${ARGN})
  endif()
endfunction()

# A sanitizer build spends more time starting a test program than running
# most of its tests: by default ctest runs one process per test suite, each
# suite a test of its own. TAL_TESTS_PER_SUITE=OFF gives one ctest test per
# test case instead.
option(TAL_TESTS_PER_SUITE "One ctest test per test suite instead of per test case" ON)
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/cmake/TalListSuites.cmake")

function(tal_add_suite_tests name label environment)
  string(REGEX REPLACE "^tal_(.*)_tests$" "\\1" prefix "${name}")
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  string(REPLACE ";" "|" escaped "${environment}")
  # The lister's hash is part of the command, so that a changed lister
  # relinks the programs and lists their suites again.
  file(SHA1 "${PROJECT_SOURCE_DIR}/cmake/TalListSuites.cmake" lister_hash)
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS "${suites}"
    COMMAND "${CMAKE_COMMAND}" "-DEXE=$<TARGET_FILE:${name}>" "-DOUT=${suites}" "-DPREFIX=${prefix}"
            "-DLABEL=${label}" "-DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}" "-DENVIRONMENT=${escaped}"
            "-DLISTER=${lister_hash}" -P "${PROJECT_SOURCE_DIR}/cmake/TalListSuites.cmake"
    VERBATIM)
  file(WRITE "${include}" "if(EXISTS [=[${suites}]=])\n  include([=[${suites}]=])\nelse()\n  add_test([=[${prefix}_NOT_BUILT]=] [=[${name}_NOT_BUILT]=])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# The targets named tal_* that the given targets link, at any depth, themselves included.
function(tal_linked_libraries out)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo library)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
    if(NOT library MATCHES "^tal_" OR NOT TARGET ${library} OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# tal_test(NAME LABEL [PER_TEST] SOURCES... DEPENDS libs...)
# One test program per test folder; every test carries its folder's label.
# PER_TEST: each test case in a process of its own even when suites are
# grouped, for programs whose tests each start a whole game session.
function(tal_test name label)
  cmake_parse_arguments(ARG "PER_TEST" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} tal_test_support tal_test_main GTest::gmock)
  # The resets of every library's process-wide state that the program links.
  tal_linked_libraries(linked ${ARG_DEPENDS})
  foreach(library IN LISTS linked)
    if(TARGET ${library}_state_reset)
      target_link_libraries(${name} PRIVATE ${library}_state_reset)
    endif()
  endforeach()
  target_compile_options(${name} PRIVATE ${TAL_TEST_COMPILE_OPTIONS})
  # A test file is short; most of its compile is parsing our headers that it
  # shares with its neighbours. Units of 32 files parse them a quarter as
  # often as the default's 8: about a sixth less test compile CPU time than
  # units of 16, and the largest unit is still a small part of a 2-core build.
  set_property(TARGET ${name} PROPERTY UNITY_BUILD_BATCH_SIZE 32)
  tal_use_pch(${name} test ${ARG_SOURCES})
  # llvmpipe without its rasterizer threads: the leak checker's stop of
  # every thread at exit can fault on threads the driver is ending, and
  # tests run side by side on few cores anyway. Settings, temp files and
  # the working folder are each process's own (tests/support/TestMain.cpp).
  set(environment "TAL_TOOLS_DIR=${PROJECT_BINARY_DIR}/tools;LP_NUM_THREADS=0")
  if(TAL_TESTS_PER_SUITE AND NOT ARG_PER_TEST)
    tal_add_suite_tests(${name} ${label} "${environment}")
  else()
    gtest_discover_tests(${name}
      PROPERTIES LABELS ${label}
      ENVIRONMENT "${environment}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

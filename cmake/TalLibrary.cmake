# tal_library(NAME SOURCES... DEPENDS libs...)
# One static library per src folder; headers are included as "folder/File.h" from src/.
function(tal_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# tal_test(NAME LABEL SOURCES... DEPENDS libs...)
# One test program per test folder; every test carries its folder's label.
function(tal_test name label)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} tal_test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
    ENVIRONMENT "TAL_TOOLS_DIR=${PROJECT_BINARY_DIR}/tools"
    DISCOVERY_TIMEOUT 60)
endfunction()

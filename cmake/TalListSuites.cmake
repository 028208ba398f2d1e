# Run at build time after a test program links: lists its test suites and
# writes one ctest entry per suite (the program run with --gtest_filter=Suite.*).
# Inputs: EXE, OUT, PREFIX, LABEL, WORKDIR, ENVIRONMENT (a ;-list escaped as |).
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${status}):\n${listing}\n${listing_errors}")
endif()
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
string(REPLACE "\n" ";" lines "${listing}")
set(body "")
set(count 0)
foreach(line IN LISTS lines)
  # A suite line starts in column 0 and ends with its dot (a typed or
  # parameterized suite adds a comment after it); other output is not a suite.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND body "add_test([=[${PREFIX}/${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND body "set_tests_properties([=[${PREFIX}/${suite}]=] PROPERTIES LABELS [=[${LABEL}]=] WORKING_DIRECTORY [=[${WORKDIR}]=] ENVIRONMENT \"${environment}\")\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXE} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUT}" "${body}")

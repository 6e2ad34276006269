# Registers one ctest test per GoogleTest suite of a test binary, so that a case costs no
# process start of its own; a failure still names its case in the suite's output.
# Run after each link of the binary:
#   cmake -DTEST_EXECUTABLE=... -DOUTPUT=... -DTIMEOUT=... -DSLOW_SUITES=regex -P RegisterSuites.cmake
# Suites that match SLOW_SUITES (they start terminals or other programs) are given a high
# cost, so that a parallel ctest starts them first. A suite whose every case skipped
# itself (a tool it needs is missing) shows as skipped.

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE result
                TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# Brackets and semicolons in the cases' parameters would upset the list; names have none.
string(REGEX REPLACE "[][;]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "# Made by RegisterSuites.cmake from ${TEST_EXECUTABLE}; do not edit.\n")
set(suite "")
set(cases 0)
macro(flush_suite)
  if(NOT suite STREQUAL "")
    set(cost ${cases})
    if(suite MATCHES "${SLOW_SUITES}")
      math(EXPR cost "${cases} * 100")
    endif()
    string(APPEND script
           "add_test([==[${suite}]==] \"${TEST_EXECUTABLE}\" [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT} COST ${cost}"
           " SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.]==])\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ][^ ]*)\\.")
    set(next "${CMAKE_MATCH_1}")
    flush_suite()
    set(suite "${next}")
    set(cases 0)
  elseif(line MATCHES "^  [^ ]")
    math(EXPR cases "${cases} + 1")
  endif()
endforeach()
flush_suite()
file(WRITE "${OUTPUT}" "${script}")

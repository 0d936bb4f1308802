# Runs one registered test the way ctest runs it (its command, environment
# and working folder) with further arguments for the test program, e.g. the
# names of QtTest functions. Called by scripts/run-test.sh from the build
# folder:
#   cmake -DTEST_NAME=<name> [-DTEST_ARGS=<arg;arg...>] -P run_test.cmake
if(NOT TEST_NAME)
  message(FATAL_ERROR "usage: cmake -DTEST_NAME=<name> [-DTEST_ARGS=<args>] -P run_test.cmake")
endif()
get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
find_program(ctest_command ctest HINTS "${cmake_bin}" REQUIRED)
string(REGEX REPLACE "([][.*+?^$()|\\\\])" "\\\\\\1" escaped "${TEST_NAME}")
execute_process(COMMAND "${ctest_command}" --show-only=json-v1 -R "^${escaped}$"
                OUTPUT_VARIABLE json RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests here (run it in the build folder)")
endif()
string(JSON count LENGTH "${json}" tests)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "no test named ${TEST_NAME} in this build folder (ctest -N lists them)")
endif()

set(command "")
string(JSON words LENGTH "${json}" tests 0 command)
math(EXPR last "${words} - 1")
foreach(i RANGE ${last})
  string(JSON word GET "${json}" tests 0 command ${i})
  list(APPEND command "${word}")
endforeach()

set(environment "")
set(folder "${CMAKE_CURRENT_BINARY_DIR}")
string(JSON properties LENGTH "${json}" tests 0 properties)
math(EXPR last "${properties} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" tests 0 properties ${i} name)
  if(name STREQUAL "ENVIRONMENT")
    string(JSON values LENGTH "${json}" tests 0 properties ${i} value)
    math(EXPR lastValue "${values} - 1")
    foreach(j RANGE ${lastValue})
      string(JSON setting GET "${json}" tests 0 properties ${i} value ${j})
      list(APPEND environment "${setting}")
    endforeach()
  elseif(name STREQUAL "WORKING_DIRECTORY")
    string(JSON folder GET "${json}" tests 0 properties ${i} value)
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment} ${command} ${TEST_ARGS}
                WORKING_DIRECTORY "${folder}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_NAME} ended with ${result}")
endif()

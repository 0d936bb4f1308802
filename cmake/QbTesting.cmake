# qb_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>] [TIMEOUT <s>] [LABELS <l...>])
#
# Builds one QtTest executable and registers it with CTest. Every test runs
# under the offscreen platform with its own HOME and XDG folders inside the
# build tree, so nothing touches the real user's settings or desktop.
function(qb_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test qbtestsupport ${T_LIBS})
  # tests/ holds require_tool.h; tests/support (linked above) the rest of what tests share.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_compile_definitions(${name} PRIVATE
    QB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QB_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QB_PROGRAM_DIR="${PROGRAM_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_DATA_HOME=${home}/.local/share;XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache;QT_LOGGING_RULES=qt.qpa.*=false;${T_ENV}")
endfunction()

# Functions that register end-to-end tests. Each test runs in its own test
# network (run-in-testnet): the platform's hosts on loopback, a mock platform
# server, and on request a display and a private keyring.
#
#   add_e2e_scenario(<name> <script.py> [ARGS ...] [RUNNER_OPTIONS ...]
#                    [LABELS ...] [TIMEOUT <s>] [ENVIRONMENT VAR=value ...])
#     python3 <script.py> ARGS..., relative to the calling CMakeLists.txt;
#     the harness library (import e2e) is on PYTHONPATH.
#
#   add_e2e_command(<name> COMMAND <cmd> [args...] [RUNNER_OPTIONS ...]
#                   [LABELS ...] [TIMEOUT <s>] [ENVIRONMENT VAR=value ...])
#     any command, for example a test binary: COMMAND $<TARGET_FILE:my_test>.
#
# RUNNER_OPTIONS are run-in-testnet's: --display --keyring --no-mock
# --foreign-ca. LABELS defaults to e2e, TIMEOUT to 120 s. The test sees
# TIRSA_BINARY (the release program), the three host settings of this build,
# and everything run-in-testnet gives (E2E_WORKDIR, E2E_MOCK_URL, ...).
# Included by tests/e2e/CMakeLists.txt; directories configured before it may
# include this file themselves.
include_guard(GLOBAL)

find_program(E2E_PYTHON NAMES python3 REQUIRED)
set(E2E_HARNESS_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE INTERNAL "")

function(add_e2e_command name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "COMMAND;RUNNER_OPTIONS;LABELS;ENVIRONMENT")
  if(NOT arg_COMMAND)
    message(FATAL_ERROR "add_e2e_command(${name}): COMMAND is missing")
  endif()
  if(NOT arg_LABELS)
    set(arg_LABELS e2e)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  if(TARGET tirsa-alerts)
    set(binary "$<TARGET_FILE:tirsa-alerts>")
  else()
    set(binary "${CMAKE_BINARY_DIR}/tirsa-alerts")
  endif()
  add_test(NAME ${name}
           COMMAND "${E2E_HARNESS_DIR}/run-in-testnet" ${arg_RUNNER_OPTIONS} -- ${arg_COMMAND})
  # A display with a webview is heavy: count it as two of ctest's slots.
  set(processors 1)
  if("--display" IN_LIST arg_RUNNER_OPTIONS)
    set(processors 2)
  endif()
  set(environment
    "TIRSA_BINARY=${binary}"
    "TIRSA_PANEL_HOST=${TIRSA_PANEL_HOST}"
    "TIRSA_COMPANION_SITE_HOST=${TIRSA_COMPANION_SITE_HOST}"
    "TIRSA_MAKER_DOMAIN=${TIRSA_MAKER_DOMAIN}"
    "PYTHONPATH=${E2E_HARNESS_DIR}/harness"
    "PYTHONDONTWRITEBYTECODE=1"
    ${arg_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES
    LABELS "${arg_LABELS}"
    TIMEOUT ${arg_TIMEOUT}
    PROCESSORS ${processors}
    ENVIRONMENT "${environment}")
endfunction()

function(add_e2e_scenario name script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "ARGS;RUNNER_OPTIONS;LABELS;ENVIRONMENT")
  cmake_path(ABSOLUTE_PATH script BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set(forwarded)
  foreach(keyword IN ITEMS TIMEOUT RUNNER_OPTIONS LABELS ENVIRONMENT)
    if(DEFINED arg_${keyword})
      list(APPEND forwarded ${keyword} ${arg_${keyword}})
    endif()
  endforeach()
  add_e2e_command(${name} COMMAND "${E2E_PYTHON}" "${script}" ${arg_ARGS} ${forwarded})
endfunction()

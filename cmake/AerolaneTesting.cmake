# Test registration for every preset. Test names start with the deliverable
# and the test program ("tidyup.core.", "tracksmith.app.frame."), so
# `ctest -R '^tidyup\.'` runs one deliverable and `-R '^tidyup\.core\.'` one
# program.

# Fixtures every test of this build requires.
set(AEROLANE_TEST_FIXTURES "")
if(WIN32)
    set(AEROLANE_TEST_FIXTURES wine)
endif()

function(_aerolane_require_prefix function prefix)
    if(NOT prefix)
        message(FATAL_ERROR "${function}: PREFIX is required")
    endif()
endfunction()

# aerolane_add_gtest(<target> PREFIX <prefix> [OUTPUT_DIRECTORY <dir>]
#                    [WORKING_DIRECTORY <dir>] [ENVIRONMENT <VAR=value>])
# One CTest entry per GoogleTest case, named <prefix><Suite>.<Test>.
# OUTPUT_DIRECTORY puts the program there (next to a DLL it loads by name).
# Under Wine the cases are listed when CTest starts, not at build time, so the
# build never needs Wine, and each requires the fixture "wine": the persistent
# wineserver of AerolaneWindowsTesting.cmake.
function(aerolane_add_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;OUTPUT_DIRECTORY;WORKING_DIRECTORY;ENVIRONMENT" "")
    _aerolane_require_prefix("aerolane_add_gtest(${target})" "${arg_PREFIX}")
    if(arg_OUTPUT_DIRECTORY)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY})
    endif()
    set(options TEST_PREFIX ${arg_PREFIX})
    if(arg_WORKING_DIRECTORY)
        list(APPEND options WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    endif()
    set(properties "")
    if(arg_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT ${arg_ENVIRONMENT})
    endif()
    if(WIN32)
        gtest_discover_tests(${target} ${options}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 120
            PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED ${AEROLANE_TEST_FIXTURES} ${properties})
    else()
        gtest_discover_tests(${target} ${options}
            DISCOVERY_TIMEOUT 30
            PROPERTIES ${properties})
    endif()
endfunction()

# aerolane_add_qt_test(<target> PREFIX <prefix> [ENVIRONMENT <VAR=value>...])
# One CTest entry per Qt Test function, named <prefix><function> and running
# `<program> <function>`. The functions are listed with `<program> -functions`
# when CTest starts (again only after the program was rebuilt), so a new
# function needs no CMake change.
function(aerolane_add_qt_test target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "ENVIRONMENT")
    _aerolane_require_prefix("aerolane_add_qt_test(${target})" "${arg_PREFIX}")
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_qt_include.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(prefix [==[${arg_PREFIX}]==])
set(environment [==[${arg_ENVIRONMENT}]==])
set(fixtures [==[${AEROLANE_TEST_FIXTURES}]==])
set(emulator [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])
set(cmake_command [==[${CMAKE_COMMAND}]==])
set(list_file [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_qt_tests.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/AerolaneQtTestDiscovery.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

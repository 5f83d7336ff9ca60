# Run by CTest for each aerolane_add_qt_test() program (see AerolaneTesting.cmake):
# lists the program's test functions once per build of it and adds one test
# per function. Inputs: program, prefix, environment, fixtures, emulator,
# cmake_command, list_file.

if(NOT EXISTS "${program}")
    add_test("${prefix}NOT_BUILT" "${program}")
    return()
endif()

if(NOT EXISTS "${list_file}" OR "${program}" IS_NEWER_THAN "${list_file}")
    execute_process(
        COMMAND "${cmake_command}" -E env ${environment} ${emulator} "${program}" -functions
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE result
        TIMEOUT 120)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Listing the test functions of ${program} failed (${result}):\n"
                            "${output}${errors}")
    endif()
    # One "name()" per line.
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${output}")
    set(script "")
    foreach(function IN LISTS functions)
        string(REPLACE "()" "" function "${function}")
        set(name "${prefix}${function}")
        string(APPEND script "add_test([==[${name}]==] ${emulator} [==[${program}]==] ${function})\n")
        if(environment)
            string(APPEND script
                   "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${environment}]==])\n")
        endif()
        if(fixtures)
            string(APPEND script
                   "set_tests_properties([==[${name}]==] PROPERTIES FIXTURES_REQUIRED [==[${fixtures}]==])\n")
        endif()
    endforeach()
    if(NOT functions)
        string(APPEND script "add_test([==[${prefix}NO_FUNCTIONS]==] [==[${program}]==] -functions)\n"
                             "set_tests_properties([==[${prefix}NO_FUNCTIONS]==] PROPERTIES WILL_FAIL TRUE)\n")
    endif()
    file(WRITE "${list_file}" "${script}")
endif()

include("${list_file}")

# A run of the stand-in host's program on a simulator folder of its own,
# emptied by a setup test first: runs under ctest -j never share a folder, and
# nothing (the hub's settings file, say) carries over from an earlier run.
#
# With PASS_REGULAR_EXPRESSION set, ctest ignores the exit code, so a run the
# host failed ("run FAILED", "FAILED: ...") fails the test through
# FAIL_REGULAR_EXPRESSION, unless EXPECT_FAILURE says the failure is the point.
#
# aerolane_add_program_test(NAME <test> FOLDER <dir> [SUBDIRS <sub>...]
#     PASS <regex> [FAIL <regex>] [EXPECT_FAILURE] COMMAND <program> <args>...)
set(AEROLANE_FRESH_FOLDER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/AerolaneFreshFolder.cmake)

function(aerolane_add_program_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "EXPECT_FAILURE" "NAME;FOLDER;PASS;FAIL" "SUBDIRS;COMMAND")
    set(setup ${arg_NAME}.folder)
    add_test(NAME ${setup}
             COMMAND ${CMAKE_COMMAND} -DFOLDER=${arg_FOLDER} "-DSUBDIRS=${arg_SUBDIRS}"
                     -P ${AEROLANE_FRESH_FOLDER_SCRIPT})
    set_tests_properties(${setup} PROPERTIES FIXTURES_SETUP ${setup})

    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
    set(fail ${arg_FAIL})
    if(NOT arg_EXPECT_FAILURE)
        list(APPEND fail "run FAILED|FAILED: ")
    endif()
    set_tests_properties(${arg_NAME} PROPERTIES
        TIMEOUT 120 FIXTURES_REQUIRED "wine;${setup}"
        PASS_REGULAR_EXPRESSION "${arg_PASS}")
    if(fail)
        set_tests_properties(${arg_NAME} PROPERTIES FAIL_REGULAR_EXPRESSION "${fail}")
    endif()
endfunction()

# GoogleTest for the Windows build, compiled from Debian's sources with the
# cross compiler. Test programs link statically so Wine needs no mingw DLLs.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# Static runtime for every module and program so nothing depends on
# libstdc++-6.dll or libwinpthread-1.dll at load time.
add_link_options(-static -static-libgcc -static-libstdc++)

# aerolane_add_wine_test(<target>): discover and run a gtest program under Wine.
function(aerolane_add_wine_test target)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 120)
endfunction()

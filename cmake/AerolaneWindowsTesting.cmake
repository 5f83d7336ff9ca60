# GoogleTest for the Windows build, compiled from Debian's sources with the
# cross compiler. Test programs link statically so Wine needs no mingw DLLs.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)
# Every test program also compiles this: it starts GoogleTest's watcher thread
# for the main thread before the tests, so no program exits while that thread
# is still starting (Wine then crashes the finished process).
target_sources(gtest_main INTERFACE ${CMAKE_CURRENT_LIST_DIR}/wine_gtest_start.cpp)

# Static runtime for every module and program so nothing depends on
# libstdc++-6.dll or libwinpthread-1.dll at load time.
add_link_options(-static -static-libgcc -static-libstdc++)

# One persistent wineserver for the whole test run. A Wine program that
# starts while an idle server is shutting down fails ("recvmsg: Connection
# reset by peer"); with the server kept alive from the first test to the last
# no test can race that shutdown. Every Wine test requires the fixture "wine"
# (aerolane_add_gtest does this), so `ctest -R` runs these two as well.
add_test(NAME wine.server.start COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh --start-server)
add_test(NAME wine.server.stop COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh --stop-server)
set_tests_properties(wine.server.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(wine.server.stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)

# A command-line tool of the Debian package: it shows the project's version
# (VersionLine from common/version.h behind --version) and is installed to
# bin/ beside the editor.
include(GNUInstallDirs)

function(aerolane_command_line_tool target)
    aerolane_use_version(${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

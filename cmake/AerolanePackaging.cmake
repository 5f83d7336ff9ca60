# What `cpack` makes from a build tree. The linux tree gives the Debian
# package of the editor and the command-line tools (their install rules sit
# beside their targets); the windows tree gives the zip of the modules,
# laid out as they go into a simulator's main folder.
set(CPACK_PACKAGE_VENDOR "VEXO")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # Where each deliverable goes below the simulator's main folder: the
    # simulator loads the modules of its Modules folder; the uninstaller
    # finds its helper among the product's own files. A module that is not
    # built yet is left out.
    set(aerolane_zip_modules
        Nexus Modules
        Planewright Modules
        Tidyup ORB/Aerlan)
    while(aerolane_zip_modules)
        list(POP_FRONT aerolane_zip_modules module folder)
        if(TARGET ${module})
            install(TARGETS ${module}
                    RUNTIME DESTINATION ${folder}
                    ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
        endif()
    endwhile()
    # The sample Areas configuration and the hub's default picture, written
    # by the sample generator (samples/).
    get_target_property(release_files_dir release_files FILES_DIR)
    install(FILES ${release_files_dir}/ORB/Common/Areas.CFG DESTINATION ORB/Common)
    install(FILES ${release_files_dir}/ORB/Banner.SUR DESTINATION ORB)

    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME aerolane-modules-${PROJECT_VERSION}-win32)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME aerolane)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
        "Tracksmith, the Aerolane airport traffic editor, and its command-line tools")
    set(CPACK_PACKAGE_DESCRIPTION
        "Tracksmith edits the airport traffic files (.st) of the Aerolane traffic add-on for \
Flight Simulator 98 and 2000, with the simulator installed in a Wine prefix. stfile \
inspects, checks, draws and edits the same files from the command line; bgllib lists and \
checks the converter's class libraries; orbtool assembles, disassembles and checks client \
descriptors.")
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Aerolane developers <aerolane@invalid>")
    # Dependencies from the libraries the programs link (Qt 6 and the C++
    # runtime), as dpkg-shlibdeps reads them.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)

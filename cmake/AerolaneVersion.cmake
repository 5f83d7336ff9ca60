# The project's one version (project(... VERSION) at the top), written into
# common/version.h of the build tree. A program shows it by calling
# aerolane_use_version(target) and including "common/version.h".
configure_file(${PROJECT_SOURCE_DIR}/common/version.h.in
               ${PROJECT_BINARY_DIR}/generated/common/version.h @ONLY)
add_library(aerolane_version INTERFACE)
target_include_directories(aerolane_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

function(aerolane_use_version target)
    target_link_libraries(${target} PRIVATE aerolane_version)
endfunction()

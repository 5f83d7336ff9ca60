# Project-wide warning flags, applied per target with aerolane_warnings().
function(aerolane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                           -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
                           -Woverloaded-virtual)
    if(AEROLANE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

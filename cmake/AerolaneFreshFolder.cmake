# cmake -DFOLDER=<dir> [-DSUBDIRS=<a;b>] -P AerolaneFreshFolder.cmake
# Empties FOLDER and makes it again, with the given subfolders.
if(NOT FOLDER)
    message(FATAL_ERROR "FOLDER not set")
endif()
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
foreach(sub IN LISTS SUBDIRS)
    file(MAKE_DIRECTORY ${FOLDER}/${sub})
endforeach()

# SPDX-License-Identifier: MIT
# Run by cpack after it made the ZIP: makes it again from the same files in sorted order, with
# every time stamp at SOURCE_DATE_EPOCH, so that two builds of one commit give the same bytes.
set(top ${CPACK_TEMPORARY_DIRECTORY})
get_filename_component(name ${top} NAME)
get_filename_component(parent ${top} DIRECTORY)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${parent} ${top}/*)
list(SORT files)
list(JOIN files "\n" listing)
file(WRITE ${parent}/${name}.files "${listing}\n")
string(TIMESTAMP stamp "%Y-%m-%d %H:%M:%S" UTC)
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${zip})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip "--mtime=${stamp} UTC"
            --files-from=${parent}/${name}.files
        WORKING_DIRECTORY ${parent}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not make ${zip} again")
    endif()
endforeach()

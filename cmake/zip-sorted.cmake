# SPDX-License-Identifier: MIT
# Run by cpack after it made the ZIP: makes it again from the same files in sorted order, with
# every time stamp at SOURCE_DATE_EPOCH and no time or owner of the build machine's, so that two
# builds of one commit give the same bytes.
find_program(GUESS_PYTHON python3 REQUIRED)
get_filename_component(name ${CPACK_TEMPORARY_DIRECTORY} NAME)
get_filename_component(parent ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND ${GUESS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/zip-sorted.py ${zip} ${parent} ${name}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not make ${zip} again")
    endif()
endforeach()

# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Run by cpack after it made the ZIPs, one for each component: makes each again from its
# component's files in sorted order, below a top folder named as the ZIP, with every time stamp
# at SOURCE_DATE_EPOCH and no time or owner of the build machine's, so that two builds of one
# commit give the same bytes.
find_program(GUESSINGGAME_PYTHON python3 REQUIRED)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} upper)
    set(name ${CPACK_ARCHIVE_${upper}_FILE_NAME})
    set(zip ${CPACK_TOPLEVEL_DIRECTORY}/${name}.zip)
    if(NOT zip IN_LIST CPACK_PACKAGE_FILES)
        message(FATAL_ERROR "cpack made no ${zip} for the component ${component}")
    endif()
    execute_process(
        COMMAND ${GUESSINGGAME_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/zip-sorted.py ${zip}
            ${CPACK_TEMPORARY_DIRECTORY}/${component}
            ${name}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not make ${zip} again")
    endif()
endforeach()

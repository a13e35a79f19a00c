# SPDX-License-Identifier: MIT
# Run by cpack after it made the ZIP: builds the installer with wixl from the files cpack
# staged for the ZIP (the stripped program, README.txt and LICENSE.txt). wixl takes its
# sources' paths relative to the folder it runs in.
get_filename_component(top ${CPACK_GUESS_MSI} DIRECTORY)
file(RELATIVE_PATH staged ${top} ${CPACK_TEMPORARY_DIRECTORY})
file(RELATIVE_PATH icon ${top} ${CPACK_GUESS_ICON})
execute_process(
    COMMAND ${CPACK_GUESS_WIXL} --arch x64 -D SourceDir=${staged} -D IconFile=${icon} -o ${CPACK_GUESS_MSI}
        ${CPACK_GUESS_WXS}
    WORKING_DIRECTORY ${top}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "wixl could not make ${CPACK_GUESS_MSI}")
endif()
execute_process(
    COMMAND ${CPACK_GUESS_MSIBUILD} ${CPACK_GUESS_MSI} -s ${CPACK_GUESS_MSI_SUBJECT} ${CPACK_PACKAGE_VENDOR} "x64;1033"
        ${CPACK_GUESS_MSI_PACKAGE_CODE}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "msibuild could not set the package code of ${CPACK_GUESS_MSI}")
endif()
message(STATUS "Installer ${CPACK_GUESS_MSI} generated.")

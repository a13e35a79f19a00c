# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Writes OUT_DIR/NAME.tar.gz, the source tarball: `git archive` of the commit HEAD below the
# folder NAME/, less what .gitattributes marks export-ignore, every entry dated at the commit's
# time, its files as committed (no line endings converted) and its modes 0644 and 0755, whatever
# the maintainer's git settings say; compressed by gzip with no file name and no time, so that
# every clone of one commit gives the same bytes. Beside it NAME.tar.gz.sha256, in the form that
# `sha256sum -c` checks.
# Changes not committed are not in the tarball: it says which there are.
# -DGIT=git -DGZIP=gzip -DSOURCE_DIR= -DNAME=guessinggame-<version> -DOUT_DIR=
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain
    OUTPUT_VARIABLE changes RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "git status failed in ${SOURCE_DIR}")
endif()
if(NOT changes STREQUAL "")
    message(WARNING "The tarball holds the commit HEAD alone; these changes are not committed and not in it:\n"
        "${changes}")
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${SOURCE_DIR} has no commit HEAD")
endif()

set(tarball ${OUT_DIR}/${NAME}.tar.gz)
file(REMOVE ${tarball} ${tarball}.sha256)
execute_process(
    COMMAND ${GIT} -C ${SOURCE_DIR} -c core.autocrlf=false -c tar.umask=022
        archive --format=tar --prefix=${NAME}/ ${commit}
    COMMAND ${GZIP} -9 -n
    OUTPUT_FILE ${tarball}.part
    RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
    file(REMOVE ${tarball}.part)
    message(FATAL_ERROR "git archive | gzip failed: ${results}")
endif()
file(RENAME ${tarball}.part ${tarball})
file(SHA256 ${tarball} hash)
file(WRITE ${tarball}.sha256 "${hash}  ${NAME}.tar.gz\n")
message(STATUS "${tarball} holds commit ${commit}; its checksum is in ${NAME}.tar.gz.sha256")

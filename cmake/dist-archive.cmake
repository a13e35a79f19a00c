# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Writes OUT_DIR/NAME.tar.gz, the source tarball: `git archive` of the commit HEAD below the
# folder NAME/, less what .gitattributes marks export-ignore, every entry dated at the commit's
# time, its files as committed (no line endings converted) and its modes 0644 and 0755, whatever
# the maintainer's git settings and attributes files say; compressed by gzip with no file name
# and no time, whatever GZIP says, so that every clone of one commit gives the same bytes.
# Beside it NAME.tar.gz.sha256, in the form that `sha256sum -c` checks.
# Changes not committed are not in the tarball: it says which there are.
# -DGIT=git -DGZIP=gzip -DSOURCE_DIR= -DNAME=guessinggame-<version> -DOUT_DIR=
# An older tarball goes first: a run that fails leaves none.
set(tarball ${OUT_DIR}/${NAME}.tar.gz)
file(REMOVE ${tarball} ${tarball}.sha256)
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

# Attributes can convert a file as it is archived (its line ends, an ident, a filter): the
# tarball's come from the commit's .gitattributes alone. The system's and the maintainer's own
# attributes files are switched off below; the clone's .git/info/attributes cannot be, so a
# clone that has one makes no tarball.
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --git-path info/attributes
    OUTPUT_VARIABLE clone_attributes OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "git rev-parse --git-path failed in ${SOURCE_DIR}")
endif()
if(NOT IS_ABSOLUTE "${clone_attributes}")
    set(clone_attributes ${SOURCE_DIR}/${clone_attributes})
endif()
if(EXISTS "${clone_attributes}")
    message(FATAL_ERROR "${clone_attributes} gives this clone's files attributes of its own, which "
        "would change the tarball's files (line ends converted, for one) and which no setting "
        "switches off: move it away to make the tarball.")
endif()

# gzip takes options from the GZIP variable of its environment too (--rsyncable, a level):
# it runs without one.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env GIT_ATTR_NOSYSTEM=1
        ${GIT} -C ${SOURCE_DIR} -c core.attributesFile=/dev/null -c core.autocrlf=false -c tar.umask=022
        archive --format=tar --prefix=${NAME}/ ${commit}
    COMMAND ${CMAKE_COMMAND} -E env --unset=GZIP ${GZIP} -9 -n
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

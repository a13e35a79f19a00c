# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# The target guessinggame_dist, which `cmake --workflow --preset dist` builds: the source tarball of the
# commit HEAD, made by cmake/dist-archive.cmake in the build folder. A tarball of a clone is made
# from its git history, so a tree without one, such as an unpacked tarball, has no dist to make.
find_program(GUESSINGGAME_GIT git)
find_program(GUESSINGGAME_GZIP gzip)
if(GUESSINGGAME_GIT AND GUESSINGGAME_GZIP AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    add_custom_target(guessinggame_dist
        COMMAND ${CMAKE_COMMAND} -DGIT=${GUESSINGGAME_GIT} -DGZIP=${GUESSINGGAME_GZIP}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DNAME=${PROJECT_NAME}-${PROJECT_VERSION} -DOUT_DIR=${PROJECT_BINARY_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/dist-archive.cmake
        COMMENT "Making the source tarball of HEAD"
        VERBATIM)
else()
    add_custom_target(guessinggame_dist
        COMMAND ${CMAKE_COMMAND} -E echo "The source tarball is made from a git clone, with git and gzip at hand."
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
endif()

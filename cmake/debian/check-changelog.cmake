# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Fails unless the changelog's newest entry, its first line, is that of VERSION.
# -DCHANGELOG=cmake/debian/changelog -DVERSION=x.y.z
file(STRINGS ${CHANGELOG} top LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT top MATCHES "^guessinggame \\(${version_pattern}\\) ")
    message(FATAL_ERROR "the changelog opens with '${top}', not with version ${VERSION}")
endif()

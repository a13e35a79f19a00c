# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Writes the site afresh in SITE: each of FILES (FROM|TO pairs, joined by commas) copied to TO
# below it, and the service worker, WORKER with @CACHE_NAME@ and @PRECACHE@ filled in: the name of the
# cache that holds this version of the site, drawn from every file's bytes, and the list of the
# files it keeps. A script of the terminal's loses the line that points to its source map, which
# the site does not carry. Touches STAMP when done.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${SITE})
string(REPLACE "," ";" files "${FILES}")
set(names)
set(digests)
foreach(pair IN LISTS files)
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    get_filename_component(folder ${SITE}/${to} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    if(to MATCHES "^xterm/.*\\.js$")
        file(READ ${from} text)
        string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" text "${text}")
        file(WRITE ${SITE}/${to} "${text}")
    else()
        file(COPY_FILE ${from} ${SITE}/${to})
    endif()
    # Every file is data that a server hands out, the program too.
    file(CHMOD ${SITE}/${to} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(SHA256 ${SITE}/${to} digest)
    list(APPEND names ${to})
    list(APPEND digests "${to} ${digest}")
endforeach()
list(SORT names)
list(SORT digests)
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
set(CACHE_NAME "guessinggame-${version}")
# The site's root, which a browser asks for when it opens the site's address, is index.html.
set(PRECACHE "    './',\n")
foreach(name IN LISTS names)
    string(APPEND PRECACHE "    './${name}',\n")
endforeach()
configure_file(${WORKER} ${SITE}/sw.js @ONLY)
file(TOUCH ${STAMP})

# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Run by `cmake --install` (and by CPack): writes the files that name the
# installed command, the desktop entry and the man page, for the prefix of
# this install. DESTDIR is a staging folder only, so it never gets into them.
# The compressed changelog is made here too.
# Set by the caller: QUORVEL_PACKAGING_DIR, QUORVEL_WORK_DIR, QUORVEL_APP_ID,
# QUORVEL_VERSION, QUORVEL_CHANGELOG.

set(prefix "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/+$" "" prefix "${prefix}")
set(QUORVEL_PREFIX "${prefix}")
set(QUORVEL_LAUNCHER "${prefix}/games/quorvel")

# A folder of this install's own, so installs for other prefixes may run at
# the same time.
string(RANDOM LENGTH 16 tag)
set(work "${QUORVEL_WORK_DIR}/install-${tag}")
file(MAKE_DIRECTORY "${work}")

# The man page's date is the newest changelog entry's, as YYYY-MM-DD: the
# first trailer line, " -- NAME <MAIL>  Tue, 22 Dec 2026 12:00:00 +0000".
file(STRINGS "${QUORVEL_CHANGELOG}" trailer REGEX "^ -- .*  [A-Z][a-z][a-z], " LIMIT_COUNT 1)
if(NOT trailer MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${QUORVEL_CHANGELOG}: no dated trailer line in its newest entry")
endif()
set(day "${CMAKE_MATCH_1}")
set(month_name "${CMAKE_MATCH_2}")
set(year "${CMAKE_MATCH_3}")
string(REGEX REPLACE "^0" "" day "${day}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${month_name}" month)
if(month LESS 0)
  message(FATAL_ERROR "${QUORVEL_CHANGELOG}: no month called ${month_name}")
endif()
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month "0${month}")
endif()
if(day LESS 10)
  set(day "0${day}")
endif()
set(QUORVEL_DATE "${year}-${month}-${day}")

configure_file("${QUORVEL_PACKAGING_DIR}/quorvel.desktop.in"
  "${work}/${QUORVEL_APP_ID}.desktop" @ONLY)
configure_file("${QUORVEL_PACKAGING_DIR}/quorvel.6.in" "${work}/quorvel.6" @ONLY)
# -n leaves the name and time out, so the same page gives the same bytes.
foreach(pair "quorvel.6;${work}/quorvel.6" "changelog;${QUORVEL_CHANGELOG}")
  list(GET pair 0 name)
  list(GET pair 1 from)
  execute_process(COMMAND gzip -9nc "${from}"
    OUTPUT_FILE "${work}/${name}.gz"
    RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${from}: ${gzip_result}")
  endif()
endforeach()

file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
  FILES "${work}/${QUORVEL_APP_ID}.desktop")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/man/man6" TYPE FILE
  FILES "${work}/quorvel.6.gz")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/quorvel" TYPE FILE
  FILES "${work}/changelog.gz")
file(REMOVE_RECURSE "${work}")

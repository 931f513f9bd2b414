# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Run by CPack once the package's files are staged, after deb-font-link.cmake:
# - strips the program as dh_strip does, symbols and the .comment and .note
#   sections alike (CPack's own strip leaves those two);
# - leaves out img/LICENSE.font: the package carries no font of its own, and
#   the copyright file holds the font's licence;
# - adds lintian's overrides, each with its reason.
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(program ${root}/lib/games/quorvel/quorvel)

if(NOT EXISTS ${program})
  message(FATAL_ERROR "The staged package has no program at ${program}")
endif()
if(NOT CPACK_QUORVEL_STRIP)
  message(FATAL_ERROR "No strip program was found when the build was configured")
endif()
execute_process(COMMAND ${CPACK_QUORVEL_STRIP} --remove-section=.comment --remove-section=.note
    ${program}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "strip failed (${result}) on ${program}")
endif()

file(REMOVE ${root}/share/games/quorvel/img/LICENSE.font)

# Not file(INSTALL): CPack stages with DESTDIR set, which that would add again.
file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(COPY_FILE ${CPACK_QUORVEL_LINTIAN_OVERRIDES} ${root}/share/lintian/overrides/quorvel
  ONLY_IF_DIFFERENT)
# The copy keeps the source file's mode, which a checkout made with umask
# 002 has group-writable.
file(CHMOD ${root}/share/lintian/overrides/quorvel
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Run by CPack once the package's files are staged: the score font is Debian
# fonts-pc's Px_IBM_VGA8.ttf, so the package links to that file (and depends
# on fonts-pc) instead of carrying a second copy. A plain install keeps the
# copy from img/.
set(system_font /usr/share/fonts/pc/Px_IBM_VGA8.ttf)
set(data_dir ${CPACK_PACKAGING_INSTALL_PREFIX}/share/games/quorvel/img)
set(staged_font ${CPACK_TEMPORARY_DIRECTORY}${data_dir}/hyperfont.ttf)

if(NOT EXISTS ${staged_font})
  message(FATAL_ERROR "The staged package has no font at ${staged_font}")
endif()
if(NOT EXISTS ${system_font})
  message(FATAL_ERROR "${system_font} is missing: install fonts-pc to build the package")
endif()
file(SHA256 ${staged_font} ours)
file(SHA256 ${system_font} theirs)
if(NOT ours STREQUAL theirs)
  message(FATAL_ERROR "img/hyperfont.ttf is no longer fonts-pc's ${system_font}; "
    "the package can no longer link to it")
endif()

# Relative, as links inside /usr should be.
file(RELATIVE_PATH target ${data_dir} ${system_font})
file(REMOVE ${staged_font})
file(CREATE_LINK ${target} ${staged_font} SYMBOLIC)
message(STATUS "Linked ${data_dir}/hyperfont.ttf to ${target}")

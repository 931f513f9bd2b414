# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Cross-compiling for 64-bit Windows with Debian's mingw-w64, its POSIX
# threads flavour (g++-mingw-w64-x86-64-posix: std::thread and SDL2's threads
# on winpthreads). Libraries and headers are looked for only below the roots
# given in CMAKE_FIND_ROOT_PATH (the library chain's prefix); programs run on
# this machine are looked for on it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORVEL_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QUORVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVEL_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QUORVEL_MINGW_TRIPLE}-ar CACHE FILEPATH "mingw ar")
set(CMAKE_RANLIB ${QUORVEL_MINGW_TRIPLE}-ranlib CACHE FILEPATH "mingw ranlib")
set(CMAKE_STRIP ${QUORVEL_MINGW_TRIPLE}-strip CACHE FILEPATH "mingw strip")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

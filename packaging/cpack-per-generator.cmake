# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Read by CPack for each package it makes, CPACK_GENERATOR naming that one:
# the staging scripts are the .deb's, and the source release has none.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PRE_BUILD_SCRIPTS "")
endif()

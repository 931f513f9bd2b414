# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Makes what the package tests look at, afresh each run (so nothing is left
# over from an earlier build):
#   MODE=install  installs the build twice, with DESTDIR, for the prefixes
#                 /usr and /usr/local, into OUT/usr-root and OUT/local-root
#   MODE=source   makes the source release with CPack into OUT
# Set by the caller: MODE, BUILD_DIR, OUT.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

if(MODE STREQUAL "install")
  foreach(pair "usr-root;/usr" "local-root;/usr/local")
    list(GET pair 0 root)
    list(GET pair 1 prefix)
    run(${CMAKE_COMMAND} -E env "DESTDIR=${OUT}/${root}"
      ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
  endforeach()
elseif(MODE STREQUAL "source")
  run("${CPACK}" --config "${BUILD_DIR}/CPackSourceConfig.cmake" -B "${OUT}")
  # Only the release itself stays beside the tests.
  file(REMOVE_RECURSE "${OUT}/_CPack_Packages")
else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()

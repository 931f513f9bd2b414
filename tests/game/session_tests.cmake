# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# The recorded session of the game tests as a program of its own
# (session_tests), for a platform whose tests run it away from CTest: under
# node for the web, under wine for Windows. The game's modules as that
# platform's program has them, with the harness's doubles, compared with the
# committed tests/game/data/session.trace; the trace it writes goes to the
# calling folder's build folder. The sources after the name are the
# platform's own: its entry point and what else it needs.
function(quorvel_session_tests)
  add_executable(session_tests ${PROJECT_SOURCE_DIR}/tests/game/support.cpp
    ${PROJECT_SOURCE_DIR}/tests/game/session_test.cpp ${ARGN} $<TARGET_OBJECTS:quorvel_game>)
  target_link_libraries(session_tests PRIVATE quorvel_core quorvel_test_startup
    quorvel_test_fixtures quorvel_test_doubles quorvel_test_child GTest::gtest)
  target_compile_definitions(session_tests PRIVATE
    QUORVEL_ROOT="${PROJECT_SOURCE_DIR}"
    QUORVEL_TRACE_DIR="${PROJECT_SOURCE_DIR}/tests/game/data"
    QUORVEL_TRACE_OUT="${CMAKE_CURRENT_BINARY_DIR}/session.trace")
endfunction()

#!/bin/sh
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Builds two tests with emcc, for node: the blit cases of the web tests
# (tests/web/blit_cases.cpp) on the page's SDL 1.2 layer, and the recorded
# session of the game tests (tests/game/session_test.cpp): the game's modules as web/build.sh compiled them for
# the page, the page's SDL 1.2 layer and libraries, and the tests' own
# harness (tests/common: the doubles' clock, keys and flips) with
# GoogleTest. It compares its trace with the committed
# tests/game/data/session.trace, as on the desktop.
#
#   web/trace.sh PREFIX BUILD JOBS
#
# writes BUILD/trace/blit_cases.js and BUILD/trace/session_tests.js.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/web/objects.sh"
prefix=$1 build=$(cd "$2" && pwd) jobs=$3
obj=$build/trace
mkdir -p "$obj"
gtest=/usr/src/googletest/googletest
[ -f "$gtest/src/gtest-all.cc" ] || { echo "web/trace.sh: no GoogleTest source in $gtest (googletest)" >&2; exit 1; }

sdl12="-include $root/web/sdl12.h -I/usr/include/SDL"
# emcc 3.1.6's libc++ has no <source_location>, which the harness uses.
compat=""
echo '#include <source_location>' | em++ -std=c++20 -x c++ -fsyntax-only - 2>/dev/null ||
    compat="-I$root/web/compat"
# Child processes do not run under node; the child runner only has to
# compile (the session runs in the test's own process). Where emscripten's C
# library has no syscall() or no pidfd_open, it answers as a kernel without
# pidfd_open would.
nosyscall=""
printf '#include <unistd.h>\n#include <sys/syscall.h>\nlong f() { return syscall(SYS_pidfd_open, 0, 0); }\n' |
    em++ -std=c++20 -x c++ -fsyntax-only - 2>/dev/null || nosyscall="'-Dsyscall(...)=(-1L)'"
# Quoted for make's shell.
defs="'-DQUORVEL_SOURCE_ROOT=\"$root\"' '-DQUORVEL_ROOT=\"$root\"' '-DQUORVEL_TRACE_DIR=\"$root/tests/game/data\"' '-DQUORVEL_TRACE_OUT=\"$obj/session.trace\"'"
make_objects "$obj" "$jobs" <<MAKE
CXX = em++
CXXFLAGS = -std=c++20 -O2 -MMD -MP -DGTEST_HAS_PTHREAD=0 -I$gtest/include $compat
TESTS = doubles startup child reap files fixtures pixels support session_test
OBJS = \$(TESTS:%=%.o) trace.o gtest-all.o blit_cases.o
all: \$(OBJS)
reap.o: $root/tests/common/reap.cpp
	\$(CXX) \$(CXXFLAGS) $sdl12 -I$root/src -I$root/tests/common $nosyscall -c \$< -o \$@
fixtures.o: $root/tests/common/fixtures.cpp
	\$(CXX) \$(CXXFLAGS) $sdl12 -I$root/src -I$root/tests/common -I$prefix/include -c \$< -o \$@
%.o: $root/tests/common/%.cpp
	\$(CXX) \$(CXXFLAGS) $sdl12 -I$root/src -I$root/tests/common $defs -c \$< -o \$@
# The tests' main, under the name web/entry.cpp calls.
support.o: $root/tests/game/support.cpp
	\$(CXX) \$(CXXFLAGS) $sdl12 -I$root/src -I$root/tests/common $defs -Dmain=quorvelMain -c \$< -o \$@
%.o: $root/tests/game/%.cpp
	\$(CXX) \$(CXXFLAGS) $sdl12 -I$root/src -I$root/tests/common $defs -c \$< -o \$@
blit_cases.o: $root/tests/web/blit_cases.cpp
	\$(CXX) \$(CXXFLAGS) $sdl12 -Dmain=quorvelMain -c \$< -o \$@
trace.o: $root/web/trace.cpp
	\$(CXX) \$(CXXFLAGS) -c \$< -o \$@
gtest-all.o: $gtest/src/gtest-all.cc
	\$(CXX) \$(CXXFLAGS) -I$gtest -c \$< -o \$@
\$(OBJS): Makefile
-include \$(OBJS:.o=.d)
MAKE

# The calls the doubles take over, as tests/common/CMakeLists.txt lists them
# (QUORVEL_DOUBLED_CALLS), under the names the layer gives them
# (web/sdl12.h); and SDL2's audio start-up (web/trace.cpp).
doubled=$(sed -n '/^set(QUORVEL_DOUBLED_CALLS/,/)/p' "$root/tests/common/CMakeLists.txt" |
    sed 's/set(QUORVEL_DOUBLED_CALLS//; s/)//')
[ -n "$doubled" ] || { echo "web/trace.sh: no QUORVEL_DOUBLED_CALLS in tests/common/CMakeLists.txt" >&2; exit 1; }
wraps="-Wl,--wrap=SDL_AudioInit"
for call in $doubled; do
    renamed=$(sed -n "s/^#define __wrap_$call __wrap_\\(.*\\)$/\\1/p" "$root/web/sdl12.h")
    wraps="$wraps -Wl,--wrap=${renamed:-$call}"
done
game=$build/obj
L=$prefix/lib
libs="$L/libSDL2_mixer.a $L/libSDL2_ttf.a $L/libSDL2_image.a $L/libfreetype.a $L/libpng16.a $L/libz.a $L/libSDL2.a"
node="-sASYNCIFY $layer_imports -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0"
# shellcheck disable=SC2086
em++ -O2 "$obj"/blit_cases.o "$game"/layer12.o "$game"/bridge2.o "$game"/entry.o $libs $node \
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$layer_funcs]" --pre-js "$root/web/node-audio.js" -o "$obj/blit_cases.js"
tests=$(for t in doubles startup child reap files fixtures pixels support session_test trace gtest-all; do
    echo "$obj/$t.o"; done)
# shellcheck disable=SC2086
em++ -O2 $tests "$game"/init.o "$game"/randgen.o "$game"/collide.o "$game"/player.o \
    "$game"/ball.o "$game"/sound.o "$game"/menu.o "$game"/game.o "$game"/layer12.o \
    "$game"/bridge2.o "$game"/entry.o $libs $wraps $node -lnodefs.js \
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['\$dynCall',$layer_funcs]" --pre-js "$root/web/node-audio.js" \
    -o "$obj/session_tests.js"

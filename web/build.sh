#!/bin/sh
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Builds the game for the web against the libraries of web/chain.sh and puts
# the page together in BUILD/site (web/site.py): index.html with the page's
# scripts (web/), the program (index.HASH.js, index.HASH.wasm), its data
# (index.HASH.data: img/ and snd/), the icon and the licence notice
# (licences.html).
#
#   web/build.sh PREFIX VERSIONS BUILD JOBS
#
# src/ is compiled as it is, against Debian's SDL 1.2 headers, with the SDL
# 1.2 layer's header first (web/sdl12.h).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/web/objects.sh"
prefix=$1 versions=$2 build=$3 jobs=$4
obj=$build/obj
site=$build/site
mkdir -p "$obj" "$site"

# The same warnings as the desktop build of src/, as errors.
warnings="-Wall -Wextra -Werror -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast"
sdl12="-include $root/web/sdl12.h -I/usr/include/SDL"
export QUORVEL_WEB_CXXFLAGS="-std=c++20 -O2"

# One object a source file, rebuilt when the file, the layer's headers or the
# flags change (make does the bookkeeping).
make_objects "$obj" "$jobs" <<MAKE
CXX = em++
CXXFLAGS = \$(QUORVEL_WEB_CXXFLAGS) -MMD -MP
GAME = init randgen collide player ball sound menu game main
OBJS = \$(GAME:%=%.o) layer12.o bridge2.o entry.o
all: \$(OBJS)
# main under the name web/entry.cpp calls.
main.o: $root/src/main.cpp
	\$(CXX) \$(CXXFLAGS) $warnings $sdl12 -I$root/src -Dmain=quorvelMain -c \$< -o \$@
entry.o: $root/web/entry.cpp
	\$(CXX) \$(CXXFLAGS) $warnings -c \$< -o \$@
%.o: $root/src/%.cpp
	\$(CXX) \$(CXXFLAGS) $warnings $sdl12 -I$root/src -c \$< -o \$@
layer12.o: $root/web/layer12.cpp
	\$(CXX) \$(CXXFLAGS) $warnings $sdl12 -c \$< -o \$@
bridge2.o: $root/web/bridge2.cpp
	\$(CXX) \$(CXXFLAGS) $warnings -I$prefix/include/SDL2 -c \$< -o \$@
\$(OBJS): Makefile
-include \$(OBJS:.o=.d)
MAKE

# Libraries by their full paths: emcc 3.1.6 takes an -l name for one of its
# own ports and tries to download it. Its HTML minifier crashes, so the page
# is our own and emcc writes the JavaScript only. Asyncify lets the program's
# waits and flips give the browser control; it only has to follow direct
# calls, because the layer does all the giving (web/bridge2.cpp). The link
# optimises for size. The data is img/ and snd/, less the font's licence
# text (the licence notice has it).
L=$prefix/lib
link=$build/link
mkdir -p "$link"
set -- "$obj"/init.o "$obj"/randgen.o "$obj"/collide.o "$obj"/player.o "$obj"/ball.o \
    "$obj"/sound.o "$obj"/menu.o "$obj"/game.o "$obj"/main.o "$obj"/entry.o "$obj"/layer12.o \
    "$obj"/bridge2.o \
    "$L/libSDL2_mixer.a" "$L/libSDL2_ttf.a" "$L/libSDL2_image.a" "$L/libfreetype.a" \
    "$L/libpng16.a" "$L/libz.a" "$L/libSDL2.a" \
    -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 "$layer_imports" -sALLOW_MEMORY_GROWTH=1 \
    -sEXIT_RUNTIME=1 -sENVIRONMENT=web \
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['\$autoResumeAudioContext','\$dynCall',$layer_funcs]" \
    --preload-file "$root/img@img" --exclude-file "*LICENSE*" --preload-file "$root/snd@snd"
# It runs again only when an object, a library, a file of the data or the
# command changed.
stamp=$( { printf '%s\n' "$@"; sha256sum "$obj"/*.o "$L"/*.a "$root"/img/* "$root"/snd/*; } |
    sha256sum | cut -c1-32)
if [ ! -f "$link/index.js" ] || [ "$(cat "$link/stamp" 2>/dev/null)" != "$stamp" ]; then
    rm -f "$link/stamp"
    em++ -Os "$@" -o "$link/index.js"
    echo "$stamp" >"$link/stamp"
fi
# The page: its own files, the program's under names that carry their
# content's hash, the icon, the licence notice, and a compressed copy of
# each (web/site.py).
/usr/bin/python3 "$root/web/notices.py" "$prefix/licences" "$versions" "$root" >"$link/licences.html"
/usr/bin/python3 "$root/web/site.py" "$link" "$site" "$root"

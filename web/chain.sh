#!/bin/sh
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Builds the libraries the SDL 1.2 layer's builds link, from Debian's own
# source packages (fetched into SRCDIR, a folder for each source package with
# its .dsc file and tarballs): zlib, libpng, FreeType, SDL2, SDL2_image,
# SDL2_ttf and SDL2_mixer. Each is static, optimised for size, and has only
# what the game uses: PNG, WAV, TrueType. SDL2_image also reads BMP, through
# SDL2's own reader, because the game tests' fixture pictures are BMP files
# (tests/web/node). Everything is installed below PREFIX. TARGET is what they
# are built for:
#
#   web    with emcc, for the page (tools/web); SDL2 without threads
#   win64  with mingw-w64, for 64-bit Windows (tools/windows), through
#          cmake/mingw-w64-x86_64.cmake; SDL2 with its threads
#
#   web/chain.sh SRCDIR WORKDIR PREFIX JOBS [TARGET]     (TARGET: web)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
src=$1 work=$2 prefix=$3 jobs=$4 target=${5:-web}
mkdir -p "$work" "$prefix/include" "$prefix/lib"

# What differs between the targets: how CMake, zlib's configure and make are
# run, SDL2's threads (a browser page without shared memory has none), and
# for the page, whose every byte is downloaded, what SDL2 and FreeType leave
# out: SDL2's joysticks, haptics, sensors, power, renderer, locale, file
# system paths and URL opening (the game uses none; the page reads gamepads
# itself, web/gamepad.js), and every font driver of FreeType but TrueType's;
# for Windows, where the program draws on Windows' own window surface and
# reads the keyboard only, SDL2's renderers (OpenGL, Direct3D, Vulkan),
# joysticks, haptics, sensors and power, and the same font drivers.
case "$target" in
    web)
        cmake_for() { emcmake cmake "$@"; }
        zlib_configure() { CFLAGS=-Os emconfigure ./configure "$@"; }
        zlib_make() { emmake make "$@"; }
        sdl_threads="-DSDL_THREADS=OFF -DSDL_PTHREADS=OFF"
        sdl_parts="-DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF
            -DSDL_POWER=OFF -DSDL_RENDER=OFF -DSDL_LOCALE=OFF -DSDL_FILESYSTEM=OFF -DSDL_MISC=OFF"
        ft_truetype_only=yes
        ;;
    win64)
        mingw=x86_64-w64-mingw32
        cmake_for() { cmake -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "$@"; }
        zlib_configure() {
            CHOST=$mingw CC=$mingw-gcc-posix AR=$mingw-ar RANLIB=$mingw-ranlib CFLAGS=-Os \
                ./configure "$@"
        }
        zlib_make() { make "$@"; }
        sdl_threads=""
        sdl_parts="-DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF
            -DSDL_POWER=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF
            -DSDL_RENDER_D3D=OFF"
        ft_truetype_only=yes
        ;;
    *) echo "chain.sh: unknown target $target (web or win64)" >&2; exit 2 ;;
esac

# A step that failed: what it was, and the end of its log, on standard error.
failed() {
    printf '%s: %s failed; the end of its log (%s):\n' "$target" "$1" "$2" >&2
    tail -30 "$2" >&2
    exit 1
}

# Unpacks one source package with Debian's patches applied; prints its folder.
unpack() {
    log=$work/$1.unpack.log
    dsc=$(ls "$src/$1"/*.dsc 2>"$log") || failed "finding $1's .dsc in $src/$1" "$log"
    rm -rf "${work:?}/$1"
    dpkg-source --no-check -x "$dsc" "$work/$1" >"$log" 2>&1 || failed "unpacking $1 (dpkg-source)" "$log"
    echo "$work/$1"
}

# Either target's CMake searches only below the roots it is given. An option a
# release's CMake does not know (Debian 13's libraries have more) is only
# noted by CMake.
cmake_lib() {
    dir=$1; shift
    cmake_for -S "$dir" -B "$dir/_build" -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}

step() { printf '%s: %s\n' "$target" "$*"; }

# Configures, builds and installs the CMake library in DIR, with its options.
cmake_install() {
    dir=$1; shift
    cmake_lib "$dir" "$@" && cmake --build "$dir/_build" -j"$jobs" && cmake --install "$dir/_build"
}

# One library's build, its output in WORKDIR/NAME.log: on a failure the log's
# end is shown and the chain stops.
logged() {
    name=$1; shift
    "$@" >"$work/$name.log" 2>&1 || failed "building $name" "$work/$name.log"
}

# Each library's licence text, for the builds' notices (web/notices.py).
mkdir -p "$prefix/licences"
licence() { cp "$work/$1/$2" "$prefix/licences/$1.txt"; }

# zlib's own configure: Debian's tarball has no win32/ folder, which its
# CMake build wants.
zlib_install() {
    (cd "$1" && zlib_configure --static --prefix="$prefix" &&
        zlib_make -j"$jobs" libz.a && zlib_make install-libs &&
        cp zlib.h zconf.h "$prefix/include/")
}

# libpng's static library alone, without its tools and tests.
libpng_install() {
    cmake_lib "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include" &&
        cmake --build "$1/_build" -j"$jobs" --target png_static &&
        cp "$1/png.h" "$1/pngconf.h" "$1/_build/pnglibconf.h" "$prefix/include/" &&
        cp "$1/_build/libpng16.a" "$prefix/lib/libpng16.a" &&
        cp "$1/_build/libpng16.a" "$prefix/lib/libpng.a"
}

step "zlib"
d=$(unpack zlib)
logged zlib zlib_install "$d"

licence zlib LICENSE

step "libpng"
d=$(unpack libpng1.6)
logged libpng libpng_install "$d"

licence libpng1.6 LICENSE

step "freetype"
d=$(unpack freetype)
# FreeType's CMake build registers the modules its ftmodule.h names; a
# module not named is left out of the link.
if [ "$ft_truetype_only" = yes ]; then
    cat >"$d/include/freetype/config/ftmodule.h" <<'EOF'
/* Written by Quorvel's web/chain.sh: TrueType fonts alone. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
fi
logged freetype cmake_install "$d" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

# FreeType comes under a choice of the FreeType Licence or the GPL 2: the
# builds take the FreeType Licence, which asks only for a credit.
licence freetype docs/FTL.TXT

step "SDL2"
d=$(unpack libsdl2)
# shellcheck disable=SC2086
logged sdl2 cmake_install "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF $sdl_threads $sdl_parts

licence libsdl2 LICENSE.txt

step "SDL2_image"
d=$(unpack libsdl2-image)
logged sdl2-image cmake_install "$d" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

licence libsdl2-image LICENSE.txt

step "SDL2_ttf"
d=$(unpack libsdl2-ttf)
logged sdl2-ttf cmake_install "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

licence libsdl2-ttf LICENSE.txt

step "SDL2_mixer"
d=$(unpack libsdl2-mixer)
logged sdl2-mixer cmake_install "$d" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_GME=OFF

licence libsdl2-mixer LICENSE.txt

step "libraries ready in $prefix"

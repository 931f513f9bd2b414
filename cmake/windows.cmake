# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# The Windows build's platform, included by CMakeLists.txt when it is
# cross-compiled with mingw-w64 (tools/windows configures the build with
# cmake/mingw-w64-x86_64.cmake): src/ compiled as it is, against Debian's
# SDL 1.2 headers with the Windows platform's header first (platform/windows/win12.h,
# the SDL 1.2 layer's and its own), and linked with the layer, the Windows
# platform layer (platform/windows/) and the SDL2 libraries tools/sdl2-libraries built for
# win64 below QUORVEL_WIN64_PREFIX. Gives QUORVEL_MEDIA_LIBS, as the
# desktop's pkg-config does, and PNG::PNG for the test fixtures.

set(QUORVEL_WIN64_PREFIX "" CACHE PATH "The prefix of the Windows libraries (tools/sdl2-libraries ... win64)")
if(NOT EXISTS "${QUORVEL_WIN64_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QUORVEL_WIN64_PREFIX (\"${QUORVEL_WIN64_PREFIX}\") holds no lib/libSDL2.a: "
    "the Windows build links the libraries of tools/sdl2-libraries (tools/windows builds them)")
endif()

# Hardened as Debian hardens its own programs: a stack protector in every
# function with a local array or address taken, and the C library's checked
# copies where sizes are known (both from mingw-w64's libssp, linked
# statically). No build time in the program file (its PE timestamp), so that
# two builds of one tree give the same bytes.
add_compile_options(-fstack-protector-strong)
add_compile_definitions(_FORTIFY_SOURCE=2)
add_link_options(-fstack-protector-strong -Wl,--no-insert-timestamp)

# The Windows platform layer.
set(QUORVEL_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/platform/windows)

# The libraries, static, and the system libraries SDL2's pkg-config file
# names for them.
set(lib ${QUORVEL_WIN64_PREFIX}/lib)
add_library(quorvel_win_libs INTERFACE)
target_link_libraries(quorvel_win_libs INTERFACE ${lib}/libSDL2_mixer.a ${lib}/libSDL2_ttf.a
  ${lib}/libSDL2_image.a ${lib}/libfreetype.a ${lib}/libpng16.a ${lib}/libz.a ${lib}/libSDL2.a
  m user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32 dinput8)
# libpng, for the test fixtures.
add_library(PNG::PNG INTERFACE IMPORTED)
target_include_directories(PNG::PNG SYSTEM INTERFACE ${QUORVEL_WIN64_PREFIX}/include)
target_link_libraries(PNG::PNG INTERFACE ${lib}/libpng16.a ${lib}/libz.a)

# The SDL 1.2 layer (cmake/sdl12on2.cmake), with the Windows platform's
# part; SDL 1.2 callers see the platform's header first, and a stand-in for
# the one header of Debian's SDL 1.2 that mingw-w64 lacks
# (platform/windows/include/iconv.h).
set(QUORVEL_LAYER_PREFIX ${QUORVEL_WIN64_PREFIX})
set(QUORVEL_LAYER_LIBS quorvel_win_libs)
set(QUORVEL_LAYER_HEADER ${QUORVEL_WINDOWS_DIR}/win12.h)
set(QUORVEL_LAYER_PLATFORM ${QUORVEL_WINDOWS_DIR}/platform.cpp ${QUORVEL_WINDOWS_DIR}/lines.cpp
  ${QUORVEL_WINDOWS_DIR}/sound.cpp ${QUORVEL_WINDOWS_DIR}/pads.cpp)
set(QUORVEL_LAYER_INCLUDES ${QUORVEL_WINDOWS_DIR}/include)
include(${CMAKE_CURRENT_LIST_DIR}/sdl12on2.cmake)
# The program's lines (src/lines.h): the no-sound line is the Windows layer's.
target_include_directories(quorvel_bridge2 PRIVATE ${QUORVEL_WINDOWS_DIR} ${PROJECT_SOURCE_DIR}/src)

# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# The Windows build's platform, included by CMakeLists.txt when it is
# cross-compiled with mingw-w64 (tools/windows configures the build with
# cmake/mingw-w64-x86_64.cmake): src/ compiled as it is, against Debian's
# SDL 1.2 headers with the Windows platform's header first (windows/win12.h,
# the SDL 1.2 layer's and its own), and linked with the layer, the Windows
# platform layer (windows/) and the SDL2 libraries web/chain.sh built for
# win64 below QUORVEL_WIN64_PREFIX. Gives QUORVEL_MEDIA_LIBS, as the
# desktop's pkg-config does.

set(QUORVEL_WIN64_PREFIX "" CACHE PATH "The prefix of the Windows libraries (web/chain.sh ... win64)")
if(NOT EXISTS "${QUORVEL_WIN64_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QUORVEL_WIN64_PREFIX (\"${QUORVEL_WIN64_PREFIX}\") holds no lib/libSDL2.a: "
    "the Windows build links the libraries of web/chain.sh (tools/windows builds them)")
endif()

# The SDL 1.2 layer over SDL2, and the Windows platform layer.
set(QUORVEL_LAYER_DIR ${PROJECT_SOURCE_DIR}/web)
set(QUORVEL_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/windows)

# The libraries, static, and the system libraries SDL2's pkg-config file
# names for them.
set(lib ${QUORVEL_WIN64_PREFIX}/lib)
add_library(quorvel_win_libs INTERFACE)
target_link_libraries(quorvel_win_libs INTERFACE ${lib}/libSDL2_mixer.a ${lib}/libSDL2_ttf.a
  ${lib}/libSDL2_image.a ${lib}/libfreetype.a ${lib}/libpng16.a ${lib}/libz.a ${lib}/libSDL2.a
  m user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32 dinput8)

# What calls SDL 1.2 compiles against: Debian's SDL 1.2 headers, with the
# platform's header first, and a stand-in for the one header of theirs that
# mingw-w64 lacks (windows/include/iconv.h).
add_library(quorvel_sdl12_headers INTERFACE)
target_compile_options(quorvel_sdl12_headers INTERFACE
  "SHELL:-include ${QUORVEL_WINDOWS_DIR}/win12.h")
target_include_directories(quorvel_sdl12_headers INTERFACE ${QUORVEL_LAYER_DIR})
target_include_directories(quorvel_sdl12_headers SYSTEM INTERFACE /usr/include/SDL
  ${QUORVEL_WINDOWS_DIR}/include)

# The layer, held to the program's warnings: SDL 1.2 (layer12.cpp) on SDL2
# (bridge2.cpp and the Windows platform's part, which see SDL2's headers
# only).
add_library(quorvel_bridge2 STATIC ${QUORVEL_LAYER_DIR}/bridge2.cpp
  ${QUORVEL_WINDOWS_DIR}/platform.cpp ${QUORVEL_WINDOWS_DIR}/lines.cpp
  ${QUORVEL_WINDOWS_DIR}/sound.cpp)
target_include_directories(quorvel_bridge2 PRIVATE ${QUORVEL_LAYER_DIR} ${QUORVEL_WINDOWS_DIR})
target_include_directories(quorvel_bridge2 SYSTEM PRIVATE ${QUORVEL_WIN64_PREFIX}/include/SDL2)
target_link_libraries(quorvel_bridge2 PUBLIC quorvel_win_libs)
add_library(quorvel_layer12 STATIC ${QUORVEL_LAYER_DIR}/layer12.cpp)
target_link_libraries(quorvel_layer12 PRIVATE quorvel_sdl12_headers PUBLIC quorvel_bridge2)
foreach(target quorvel_bridge2 quorvel_layer12)
  target_compile_options(${target} PRIVATE ${QUORVEL_SRC_WARNINGS})
endforeach()

add_library(quorvel_sdl12 INTERFACE)
target_link_libraries(quorvel_sdl12 INTERFACE quorvel_sdl12_headers quorvel_layer12)
set(QUORVEL_MEDIA_LIBS quorvel_sdl12)

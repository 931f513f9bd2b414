# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# The web build's platform, included by CMakeLists.txt under emcc (tools/web
# configures the build with emcmake): src/ compiled as it is, against
# Debian's SDL 1.2 headers with the SDL 1.2 layer's header first, and linked
# with the layer and the SDL2 libraries tools/sdl2-libraries built below
# QUORVEL_WEB_PREFIX. Gives QUORVEL_MEDIA_LIBS, as the desktop's
# pkg-config does, and PNG::PNG for the test fixtures.

set(QUORVEL_WEB_PREFIX "" CACHE PATH "The prefix of the web libraries (tools/sdl2-libraries)")
if(NOT EXISTS "${QUORVEL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QUORVEL_WEB_PREFIX (\"${QUORVEL_WEB_PREFIX}\") holds no lib/libSDL2.a: "
    "the web build links the libraries of tools/sdl2-libraries (tools/web builds them)")
endif()

# Every object is optimised for speed; the page's link optimises for size
# (platform/web/CMakeLists.txt), the tests' for speed (tests/web/node).
add_compile_options(-O2)

# The libraries, by their full paths: emcc 3.1.6 takes an -l name for one
# of its own ports and tries to download it.
set(lib ${QUORVEL_WEB_PREFIX}/lib)
add_library(quorvel_web_libs INTERFACE)
target_link_libraries(quorvel_web_libs INTERFACE ${lib}/libSDL2_mixer.a ${lib}/libSDL2_image.a
  ${lib}/libpng16.a ${lib}/libz.a ${lib}/libSDL2.a)
add_library(PNG::PNG INTERFACE IMPORTED)
target_include_directories(PNG::PNG SYSTEM INTERFACE ${QUORVEL_WEB_PREFIX}/include)
target_link_libraries(PNG::PNG INTERFACE ${lib}/libpng16.a ${lib}/libz.a)

# The SDL 1.2 layer (cmake/sdl12on2.cmake), with the browser's part: its
# clock, waits and frames (browser.cpp), and the keys the page's own
# controls hold (pagekeys.cpp), which join the keyboard's in the layer's key
# state. The score is drawn from the font's glyphs drawn beforehand (the
# page has no FreeType to draw them).
set(QUORVEL_LAYER_FONT ${PROJECT_SOURCE_DIR}/sdl12on2/glyphs2.cpp ${PROJECT_SOURCE_DIR}/sdl12on2/glyphs.cpp)
set(QUORVEL_LAYER_PREFIX ${QUORVEL_WEB_PREFIX})
set(QUORVEL_LAYER_LIBS quorvel_web_libs)
set(QUORVEL_LAYER_HEADER ${PROJECT_SOURCE_DIR}/sdl12on2/sdl12.h)
set(QUORVEL_LAYER_PLATFORM ${PROJECT_SOURCE_DIR}/platform/web/browser.cpp ${PROJECT_SOURCE_DIR}/platform/web/pagekeys.cpp)
set(QUORVEL_LAYER_INCLUDES "")
include(${CMAKE_CURRENT_LIST_DIR}/sdl12on2.cmake)

# What the browser's part of the layer (browser.cpp) needs at every link
# that has it: its wait for the browser's next frame is one where the
# program sleeps, and it resumes the program with the runtime's own helpers
# (each link names them among its DEFAULT_LIBRARY_FUNCS_TO_INCLUDE).
set(QUORVEL_LAYER_SETTINGS "ASYNCIFY_IMPORTS=['webNextFrame']")
set(QUORVEL_LAYER_FUNCS "'$callUserCallback','$runtimeKeepalivePush','$runtimeKeepalivePop'")

# quorvel_emcc_settings(OUT SETTING...): emcc's -s settings, for a link,
# through a response file in the build: a setting that names a JavaScript
# library function starts with a $, which CMake's link step would not pass
# through as it is.
function(quorvel_emcc_settings out)
  string(SHA1 key "${ARGN}")
  string(SUBSTRING ${key} 0 12 key)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/emcc-${key}.rsp)
  set(text "")
  foreach(setting ${ARGN})
    string(APPEND text "\"-s${setting}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
  set(${out} "@${file}" PARENT_SCOPE)
endfunction()

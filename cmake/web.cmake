# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# The web build's platform, included by CMakeLists.txt under emcc (tools/web
# configures the build with emcmake): src/ compiled as it is, against
# Debian's SDL 1.2 headers with the SDL 1.2 layer's header first, and linked
# with the layer and the SDL2 libraries web/chain.sh built below
# QUORVEL_WEB_PREFIX. Gives QUORVEL_MEDIA_LIBS, as the desktop's
# pkg-config does, and PNG::PNG for the test fixtures.

set(QUORVEL_WEB_PREFIX "" CACHE PATH "The prefix of the web libraries (web/chain.sh)")
if(NOT EXISTS "${QUORVEL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QUORVEL_WEB_PREFIX (\"${QUORVEL_WEB_PREFIX}\") holds no lib/libSDL2.a: "
    "the web build links the libraries of web/chain.sh (tools/web builds them)")
endif()

# The SDL 1.2 layer over SDL2: its folder, named here only.
set(QUORVEL_LAYER_DIR ${PROJECT_SOURCE_DIR}/web)

# Every object is optimised for speed; the page's link optimises for size
# (web/CMakeLists.txt), the tests' for speed (tests/web/node).
add_compile_options(-O2)

# The libraries, by their full paths: emcc 3.1.6 takes an -l name for one
# of its own ports and tries to download it.
set(lib ${QUORVEL_WEB_PREFIX}/lib)
add_library(quorvel_web_libs INTERFACE)
target_link_libraries(quorvel_web_libs INTERFACE ${lib}/libSDL2_mixer.a ${lib}/libSDL2_ttf.a
  ${lib}/libSDL2_image.a ${lib}/libfreetype.a ${lib}/libpng16.a ${lib}/libz.a ${lib}/libSDL2.a)
add_library(PNG::PNG INTERFACE IMPORTED)
target_include_directories(PNG::PNG SYSTEM INTERFACE ${QUORVEL_WEB_PREFIX}/include)
target_link_libraries(PNG::PNG INTERFACE ${lib}/libpng16.a ${lib}/libz.a)

# What calls SDL 1.2 compiles against: Debian's SDL 1.2 headers, with the
# layer's header first, which gives the calls the layer makes the layer's
# own names.
add_library(quorvel_sdl12_headers INTERFACE)
target_compile_options(quorvel_sdl12_headers INTERFACE "SHELL:-include ${QUORVEL_LAYER_DIR}/sdl12.h")
target_include_directories(quorvel_sdl12_headers SYSTEM INTERFACE /usr/include/SDL)

# The layer, held to the program's warnings: SDL 1.2 (layer12.cpp) on SDL2
# (bridge2.cpp, which sees SDL2's headers only).
# The keys the page's own controls hold (pagekeys.cpp) join the keyboard's
# in the layer's key state.
add_library(quorvel_bridge2 STATIC ${QUORVEL_LAYER_DIR}/bridge2.cpp
  ${QUORVEL_LAYER_DIR}/pagekeys.cpp)
target_include_directories(quorvel_bridge2 SYSTEM PRIVATE ${QUORVEL_WEB_PREFIX}/include/SDL2)
target_link_libraries(quorvel_bridge2 PUBLIC quorvel_web_libs)
add_library(quorvel_layer12 STATIC ${QUORVEL_LAYER_DIR}/layer12.cpp)
target_link_libraries(quorvel_layer12 PRIVATE quorvel_sdl12_headers PUBLIC quorvel_bridge2)
foreach(target quorvel_bridge2 quorvel_layer12)
  target_compile_options(${target} PRIVATE ${QUORVEL_SRC_WARNINGS})
endforeach()

add_library(quorvel_sdl12 INTERFACE)
target_link_libraries(quorvel_sdl12 INTERFACE quorvel_sdl12_headers quorvel_layer12)
set(QUORVEL_MEDIA_LIBS quorvel_sdl12)

# What the layer's JavaScript (bridge2.cpp) needs at every link that has
# it: its wait for the browser's next frame is one where the program
# sleeps, and it resumes the program with the runtime's own helpers (each
# link names them among its DEFAULT_LIBRARY_FUNCS_TO_INCLUDE).
set(QUORVEL_LAYER_SETTINGS "ASYNCIFY_IMPORTS=['webNextFrame']")
set(QUORVEL_LAYER_FUNCS "'$callUserCallback','$runtimeKeepalivePush','$runtimeKeepalivePop'")

# quorvel_layer_names(OUT NAME...): each SDL 1.2 call NAME under the name
# the layer's header gives it, which is the name the linker sees (the
# doubles' --wrap); asked of the preprocessor, so no way of writing the
# header's renames is missed.
function(quorvel_layer_names out)
  set(probe "")
  foreach(name ${ARGN})
    string(APPEND probe "quorvel_name ${name}\n")
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/layer_names.cpp)
  file(WRITE ${file} "${probe}")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -E -P -include ${QUORVEL_LAYER_DIR}/sdl12.h ${file}
    OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "quorvel_name [A-Za-z_][A-Za-z0-9_]*" found "${text}")
  list(TRANSFORM found REPLACE "^quorvel_name " "")
  list(LENGTH found got)
  list(LENGTH ARGN want)
  if(NOT got EQUAL want)
    message(FATAL_ERROR "the layer's header (${QUORVEL_LAYER_DIR}/sdl12.h) gave ${got} names "
      "for the ${want} calls ${ARGN}: ${found}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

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

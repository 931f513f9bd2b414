# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# The SDL 1.2 layer over SDL2 (sdl12on2/), which the web and the Windows
# builds share: included by cmake/web.cmake and cmake/windows.cmake once they
# have set
#   QUORVEL_LAYER_PREFIX    the prefix of the SDL2 libraries (tools/sdl2-libraries)
#   QUORVEL_LAYER_LIBS      the target that links them
#   QUORVEL_LAYER_HEADER    the header every SDL 1.2 caller sees first: the
#                           layer's sdl12.h, or the platform's that includes it
#   QUORVEL_LAYER_PLATFORM  the platform's part of the layer (what
#                           sdl12on2/system.h asks of it), on SDL2's headers
#   QUORVEL_LAYER_INCLUDES  more folders for SDL 1.2 callers (may be empty)
# and may set
#   QUORVEL_LAYER_FONT      the layer's font: sdl12on2/ttf2.cpp (SDL2_ttf, the
#                           default), or glyphs2.cpp with glyphs.cpp (glyphs
#                           drawn beforehand, no SDL2_ttf or FreeType linked)
# Gives QUORVEL_MEDIA_LIBS, as the desktop's pkg-config does, and
# quorvel_layer_names().

set(QUORVEL_LAYER_DIR ${PROJECT_SOURCE_DIR}/sdl12on2)

# What calls SDL 1.2 compiles against: the build machine's SDL 1.2 headers
# (Debian's libsdl1.2-dev and its companions' folder, as pkg-config names it;
# only the headers, nothing is linked from there), with the platform's header
# first, which gives the calls the layer makes the layer's own names.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL12_HEADERS REQUIRED sdl)
add_library(quorvel_sdl12_headers INTERFACE)
target_compile_options(quorvel_sdl12_headers INTERFACE "SHELL:-include ${QUORVEL_LAYER_HEADER}")
target_include_directories(quorvel_sdl12_headers INTERFACE ${QUORVEL_LAYER_DIR})
target_include_directories(quorvel_sdl12_headers SYSTEM INTERFACE ${SDL12_HEADERS_INCLUDE_DIRS}
  ${QUORVEL_LAYER_INCLUDES})

# The layer, held to the program's warnings: SDL 1.2 (layer12.cpp) on SDL2
# (bridge2.cpp and the platform's part, which see SDL2's headers only).
if(NOT DEFINED QUORVEL_LAYER_FONT)
  set(QUORVEL_LAYER_FONT ${QUORVEL_LAYER_DIR}/ttf2.cpp)
endif()
add_library(quorvel_bridge2 STATIC ${QUORVEL_LAYER_DIR}/bridge2.cpp ${QUORVEL_LAYER_FONT}
  ${QUORVEL_LAYER_PLATFORM})
target_include_directories(quorvel_bridge2 PRIVATE ${QUORVEL_LAYER_DIR})
target_include_directories(quorvel_bridge2 SYSTEM PRIVATE ${QUORVEL_LAYER_PREFIX}/include/SDL2)
target_link_libraries(quorvel_bridge2 PUBLIC ${QUORVEL_LAYER_LIBS})
add_library(quorvel_layer12 STATIC ${QUORVEL_LAYER_DIR}/layer12.cpp)
target_link_libraries(quorvel_layer12 PRIVATE quorvel_sdl12_headers PUBLIC quorvel_bridge2)
foreach(target quorvel_bridge2 quorvel_layer12)
  target_compile_options(${target} PRIVATE ${QUORVEL_SRC_WARNINGS})
endforeach()

add_library(quorvel_sdl12 INTERFACE)
target_link_libraries(quorvel_sdl12 INTERFACE quorvel_sdl12_headers quorvel_layer12)
set(QUORVEL_MEDIA_LIBS quorvel_sdl12)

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
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -E -P -I${QUORVEL_LAYER_DIR} -include ${QUORVEL_LAYER_HEADER} ${file}
    OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "quorvel_name [A-Za-z_][A-Za-z0-9_]*" found "${text}")
  list(TRANSFORM found REPLACE "^quorvel_name " "")
  list(LENGTH found got)
  list(LENGTH ARGN want)
  if(NOT got EQUAL want)
    message(FATAL_ERROR "the layer's header (${QUORVEL_LAYER_HEADER}) gave ${got} names "
      "for the ${want} calls ${ARGN}: ${found}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

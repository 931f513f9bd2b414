// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The SDL 1.2 layer over SDL2, of the web and Windows builds: what every
// file of those builds sees first (-include; on Windows by way of
// platform/windows/win12.h). The program is written against SDL 1.2 and is compiled
// for them against Debian's SDL 1.2 headers, so it sees the exact 1.2
// types; underneath, SDL2 and its companions (SDL2_image, SDL2_ttf,
// SDL2_mixer) built by tools/sdl2-libraries do the work.
//
// Most SDL 1.2 calls the program makes have the same form in SDL2 and link
// straight to it (SDL_Init, SDL_Quit, SDL_GetError, SDL_PumpEvents,
// SDL_ShowCursor, SDL_RWFromFile, every Mix_ call, TTF_Init, TTF_OpenFont,
// TTF_CloseFont, TTF_Quit; where no SDL2_ttf is linked, the page's, the
// layer's glyph font gives the four: sdl12on2/glyphs2.cpp). The calls below
// differ in their types or do not exist in SDL2; this header gives each a
// name of the layer's own, and
// sdl12on2/layer12.cpp implements it in SDL 1.2's terms over SDL2
// (sdl12on2/bridge2.cpp):
//
// - the screen: SDL_SetVideoMode, SDL_Flip (paced to the browser's frames
//   when the program's loop does not wait), SDL_WM_SetCaption, and
//   SDL_GetVideoInfo (the tests ask it for the display's depth);
// - surfaces: SDL 1.2 surfaces around SDL2 ones, made by IMG_Load,
//   TTF_RenderText_Solid, SDL_CreateRGBSurface, SDL_DisplayFormat,
//   SDL_DisplayFormatAlpha and SDL_ConvertSurface, freed by
//   SDL_FreeSurface, read with SDL_LockSurface, SDL_UnlockSurface,
//   SDL_MapRGB, SDL_GetRGB and SDL_GetRGBA;
// - SDL_UpperBlit, with SDL 1.2's clipping in its 16-bit rectangle and its
//   write-back of the rectangle drawn into the destination rectangle;
// - input: SDL_PollEvent (1.2 events) and SDL_GetKeyState (1.2 key codes);
// - SDL_SetError, which returns nothing in SDL 1.2;
// - time: SDL_GetTicks, a clock that stands still while the page is
//   hidden, and SDL_Delay.
//
// The test doubles (tests/common/doubles.h) wrap some of these calls by
// name with the linker's --wrap; their __wrap_ and __real_ names follow the
// layer's names too.
#pragma once

#define SDL_SetError layer12_SetError
#define SDL_SetVideoMode layer12_SetVideoMode
#define SDL_GetVideoInfo layer12_GetVideoInfo
#define SDL_Flip layer12_Flip
#define SDL_WM_SetCaption layer12_WM_SetCaption
#define SDL_UpperBlit layer12_UpperBlit
#define SDL_FreeSurface layer12_FreeSurface
#define SDL_CreateRGBSurface layer12_CreateRGBSurface
#define SDL_DisplayFormat layer12_DisplayFormat
#define SDL_DisplayFormatAlpha layer12_DisplayFormatAlpha
#define SDL_ConvertSurface layer12_ConvertSurface
#define SDL_LockSurface layer12_LockSurface
#define SDL_UnlockSurface layer12_UnlockSurface
#define SDL_MapRGB layer12_MapRGB
#define SDL_GetRGB layer12_GetRGB
#define SDL_GetRGBA layer12_GetRGBA
#define SDL_PollEvent layer12_PollEvent
#define SDL_GetKeyState layer12_GetKeyState
#define SDL_GetTicks layer12_GetTicks
#define SDL_Delay layer12_Delay
#define IMG_Load layer12_IMG_Load
#define TTF_RenderText_Solid layer12_TTF_RenderText_Solid

#define __wrap_SDL_SetVideoMode __wrap_layer12_SetVideoMode
#define __real_SDL_SetVideoMode __real_layer12_SetVideoMode
#define __wrap_SDL_Flip __wrap_layer12_Flip
#define __real_SDL_Flip __real_layer12_Flip
#define __wrap_SDL_UpperBlit __wrap_layer12_UpperBlit
#define __real_SDL_UpperBlit __real_layer12_UpperBlit
#define __wrap_SDL_FreeSurface __wrap_layer12_FreeSurface
#define __real_SDL_FreeSurface __real_layer12_FreeSurface
#define __wrap_SDL_CreateRGBSurface __wrap_layer12_CreateRGBSurface
#define __real_SDL_CreateRGBSurface __real_layer12_CreateRGBSurface
#define __wrap_SDL_DisplayFormat __wrap_layer12_DisplayFormat
#define __real_SDL_DisplayFormat __real_layer12_DisplayFormat
#define __wrap_SDL_DisplayFormatAlpha __wrap_layer12_DisplayFormatAlpha
#define __real_SDL_DisplayFormatAlpha __real_layer12_DisplayFormatAlpha
#define __wrap_SDL_ConvertSurface __wrap_layer12_ConvertSurface
#define __real_SDL_ConvertSurface __real_layer12_ConvertSurface
#define __wrap_SDL_GetKeyState __wrap_layer12_GetKeyState
#define __real_SDL_GetKeyState __real_layer12_GetKeyState
#define __wrap_SDL_GetTicks __wrap_layer12_GetTicks
#define __real_SDL_GetTicks __real_layer12_GetTicks
#define __wrap_SDL_Delay __wrap_layer12_Delay
#define __real_SDL_Delay __real_layer12_Delay
#define __wrap_IMG_Load __wrap_layer12_IMG_Load
#define __real_IMG_Load __real_layer12_IMG_Load
#define __wrap_TTF_RenderText_Solid __wrap_layer12_TTF_RenderText_Solid
#define __real_TTF_RenderText_Solid __real_layer12_TTF_RenderText_Solid

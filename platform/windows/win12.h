// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What every file of the Windows build of the program sees first (g++
// -include): the SDL 1.2 layer (sdl12on2/sdl12.h), and the one call that Windows
// takes over besides: opening the sound device, which falls back to playing
// without sound where no device opens (platform/windows/sound.cpp).
#pragma once

// SDL 1.2's headers mark every call for export from a DLL on Windows; the
// program is one executable, which exports nothing.
#define DECLSPEC

#include "sdl12.h"

#define Mix_OpenAudio win12_OpenAudio

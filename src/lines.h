// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The program's lines that others read, each named once: the program prints
// them from here, and its readers take them from here. The C++ tests and the
// Windows layer include this file; the tests' scripts and the browser tests
// read it (tests/common/program_lines.py, tests/web/harness.mjs), one
// definition a line as written below, and a line of another form is an
// error to them. The Linux launcher (packaging/start.sh), a shell script,
// writes out the three it reads, and its test holds them to these.
#pragma once

// The first line of every run; the mixer's version follows it.
inline constexpr char kMixerLinePrefix[] = "Compiled with SDL_mixer version: ";
inline constexpr char kShowingMenu[] = "Showing menu now";
inline constexpr char kExitingMenu[] = "Exiting menu.";
inline constexpr char kShutDown[] = "SDL, SDL_mixer, and TTF have been shut down.";
inline constexpr char kExiting[] = "Quorvel is exiting normally.";
inline constexpr char kStartFailed[] = "Some errors occurred during initialization.";
inline constexpr char kSoundInitFailed[] = "Error during sound init.";
inline constexpr char kNoPng[] = "Unable to load a necessary PNG file.";
// Not the game's: what a launcher (packaging/start.sh, the Windows layer)
// says when no sound device opens and the game plays without sound.
inline constexpr char kNoSoundDevice[] = "No sound device: playing without sound.";

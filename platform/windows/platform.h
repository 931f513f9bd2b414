// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The Windows platform layer's own pieces, which platform/windows/start.cpp puts in
// place before the program's main runs.
#pragma once

// The program's lines: what it prints on standard output and error goes on
// to where they lead (a console, a pipe, a file) and also into the log file,
// %LOCALAPPDATA%\Quorvel\quorvel.log, written afresh at each start, because
// a windowed program has no console to show them (a second copy running at
// once writes quorvel-2.log). A process that ends on a failure (its main's
// status not 0, or exit() called before main returned) shows its last lines
// and the log's path in a message box before it ends, with its status.
void startLines();
// Whether the program is in its menu, as its lines tell (kShowingMenu, then
// kExitingMenu); they reach the platform within a frame.
bool programInMenu();
// What the program's main returned.
void noteMainStatus(int status);
// Everything printed so far, on its way at once: Windows' C library buffers
// a line-buffered stream fully, so the layer flushes at each frame and wait.
void flushLines();

// Makes the program's own folder the working folder, so that it finds img/
// and snd/ beside itself wherever it was started from.
void enterProgramFolder();

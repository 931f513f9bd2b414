// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "startup.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "child.h"
#include "doubles.h"
#include "init.h"

std::string captureOutput(const std::function<void()>& body)
{
    std::fflush(stdout);
    std::string dir = makeTempDir();
    std::string path = dir + "/stdout";
    int saved = dup(1);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
    body();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string text = readFile(path);
    std::filesystem::remove_all(dir);
    return text;
}

namespace {

// A named pipe in a temporary folder, emptied by a thread of its own for as
// long as the process lives: the disk audio driver's file. SDL2 2.32 and
// later write disk audio only to a regular file or a pipe, not to /dev/null;
// and at the 1 ms the driver is told to wait, a regular file would grow by
// some 14 MB a second, gigabytes in a soak of minutes.
std::string audioSink()
{
    std::string path = makeTempDir() + "/audio.raw";
    if (mkfifo(path.c_str(), 0600) != 0)
        return "";
    // Opened for reading and writing, so the driver's open never waits for
    // a reader and a read never sees the end of the stream.
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return "";
    std::thread([fd] {
        char buffer[65536];
        while (read(fd, buffer, sizeof buffer) > 0 || errno == EINTR) {
        }
    }).detach();
    return path;
}

} // namespace

std::string startMedia(const MediaSetup& setup)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (setup.fastAudio) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        std::string sink = audioSink();
        if (sink.empty())
            return "no pipe for the disk audio in the temporary folder";
        setenv("SDL_DISKAUDIOFILE", sink.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    } else {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::error_code error;
    std::filesystem::path was = std::filesystem::current_path(error);
    if (chdir(QUORVEL_SOURCE_ROOT) != 0)
        return "cannot enter " QUORVEL_SOURCE_ROOT;
    size_t modesBefore = fake::modes.size();
    int rc = 1;
    std::string printed = captureOutput([&] { rc = initGame(); });
    if (setup.printed != nullptr)
        *setup.printed = printed;
    if (!was.empty())
        std::filesystem::current_path(was, error);
    if (rc != 0)
        return "initGame returned " + std::to_string(rc) + " after printing:\n" + printed;
    if (screen == nullptr || font == nullptr)
        return "initGame returned 0 without a screen or a font";
    if (setup.screen32 && screen->format->BitsPerPixel != 32) {
        if (fake::modes.size() != modesBefore + 1)
            return "initGame set " + std::to_string(fake::modes.size() - modesBefore) +
                   " video modes, not one";
        const fake::Mode asked = fake::modes.back();
        screen = SDL_SetVideoMode(asked.w, asked.h, 32, asked.flags);
        if (screen == nullptr)
            return std::string("the mode at 32 bits: ") + SDL_GetError();
        if (screen->format->BitsPerPixel != 32)
            return "the mode at 32 bits has " + std::to_string(screen->format->BitsPerPixel);
    }
    return "";
}

void stopMedia()
{
    // Closed before the process ends: the SDL2-based SDL 1.2 can crash at
    // exit with the mixer still open.
    Mix_HaltChannel(-1);
    if (font != nullptr)
        TTF_CloseFont(font);
    font = nullptr;
    std::fflush(stdout);
    quitGame();
    screen = nullptr;
}

// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "startup.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <unistd.h>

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

std::string startMedia(const MediaSetup& setup)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (setup.fastAudio) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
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

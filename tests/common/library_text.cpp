// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "library_text.h"

#include "mixer_settings.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

std::string fontOpenError(const std::string& path)
{
    if (TTF_WasInit() == 0 && TTF_Init() < 0)
        return std::string("TTF_Init failed: ") + SDL_GetError();
    TTF_Font* font = TTF_OpenFont(path.c_str(), gameFontPoints);
    // The text is copied before the font is closed and the library shut down, since later calls
    // may change SDL's error.
    std::string said = font == nullptr ? SDL_GetError() : "";
    if (font != nullptr)
        TTF_CloseFont(font);
    TTF_Quit();
    return said;
}

std::string audioOpenError()
{
    if (SDL_Init(SDL_INIT_AUDIO) < 0)
        return std::string("SDL_Init failed: ") + SDL_GetError();
    // The error is kept in a string of its own because SDL_Quit runs before the return, on success
    // and failure alike.
    std::string said;
    if (Mix_OpenAudio(gameMixer.frequency, gameMixer.format, gameMixer.outputs,
                      gameMixer.chunkFrames) == -1)
        said = SDL_GetError();
    else
        Mix_CloseAudio();
    SDL_Quit();
    return said;
}

// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// assetpreview ASSETDIR OUTDIR: puts the generated pictures together the way
// the game and the menu blit them (same regions, same places, same score
// font) and saves each screen as a BMP, for looking at the art without
// playing. Needs no display: it draws into a 320 x 240 software surface.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string dir, outDir;
SDL_Surface* screen = nullptr;
SDL_Surface* court = nullptr;
SDL_Surface* sheet = nullptr;
TTF_Font* font = nullptr;

SDL_Surface* load(const char* name)
{
    SDL_Surface* s = IMG_Load((dir + "/" + name).c_str());
    if (!s) {
        std::printf("assetpreview: %s: %s\n", name, SDL_GetError());
        std::exit(1);
    }
    return s;
}

void blit(SDL_Surface* s, SDL_Rect src, int x, int y)
{
    SDL_Rect d{static_cast<Sint16>(x), static_cast<Sint16>(y), src.w, src.h};
    SDL_BlitSurface(s, &src, screen, &d);
}

void score(int value, bool left)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%i", value);
    SDL_Color black{0, 0, 0, 0};
    SDL_Surface* t = TTF_RenderText_Solid(font, buf, black);
    SDL_Rect d{static_cast<Sint16>(left ? 112 : 208 - t->w), static_cast<Sint16>(left ? -1 : 0),
               static_cast<Uint16>(t->w), static_cast<Uint16>(t->h)};
    SDL_BlitSurface(t, nullptr, screen, &d);
    SDL_FreeSurface(t);
}

// A game frame: court, scores, paddles at rows ly and ry, ball style b at
// (bx, by), and a faceoff label (0 none, 1 wide, 2 narrow).
void frame(int sl, int sr, int ly, int ry, int b, int bx, int by, int label)
{
    SDL_BlitSurface(court, nullptr, screen, nullptr);
    score(sl, true);
    score(sr, false);
    blit(sheet, SDL_Rect{1, 1, 11, 50}, 1, ly);
    blit(sheet, SDL_Rect{25, 1, 11, 50}, 307, ry);
    blit(sheet, SDL_Rect{static_cast<Sint16>(1 + 13 * b), 114, 12, 12}, bx, by);
    if (label == 1)
        blit(sheet, SDL_Rect{1, 127, 139, 27}, 91, 211);
    if (label == 2)
        blit(sheet, SDL_Rect{142, 127, 83, 27}, 119, 211);
}

void gameOver(int winner)
{
    SDL_Rect tile{23, 102, 11, 11};
    for (int x = 0; x < 320; x += 11)
        for (int y = 0; y < 240; y += 11)
            blit(sheet, tile, x, y);
    blit(sheet, SDL_Rect{49, 1, 349, 27}, -14, 88);
    blit(sheet, SDL_Rect{49, static_cast<Sint16>(58 - 28 * winner), 349, 27}, 0, 152);
}

void menu(int entry)
{
    SDL_Surface* bg = load("img/menu.png");
    SDL_Surface* opts = load("img/menu-opts.png");
    SDL_BlitSurface(bg, nullptr, screen, nullptr);
    const int rows[3] = {0, 33, 66}, ys[3] = {78, 111, 144};
    Uint16 h = static_cast<Uint16>(entry == 2 ? opts->h - 66 : 16);
    SDL_Rect src{0, static_cast<Sint16>(rows[entry]), static_cast<Uint16>(opts->w), h};
    SDL_Rect d{63, static_cast<Sint16>(ys[entry]), static_cast<Uint16>(opts->w), h};
    SDL_BlitSurface(opts, &src, screen, &d);
    SDL_FreeSurface(opts);
    SDL_FreeSurface(bg);
}

void save(const char* name)
{
    std::string path = outDir + "/" + name + ".bmp";
    if (SDL_SaveBMP(screen, path.c_str()) != 0)
        std::printf("assetpreview: %s: %s\n", path.c_str(), SDL_GetError());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETDIR OUTDIR\n", argv[0]);
        return 2;
    }
    dir = argv[1];
    outDir = argv[2];
    if (SDL_Init(0) < 0 || TTF_Init() < 0)
        return 1;
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 32, 0xff0000, 0xff00, 0xff, 0);
    court = load("img/game.png");
    sheet = load("img/game-sprites.png");
    font = TTF_OpenFont((dir + "/img/hyperfont.ttf").c_str(), 15);
    if (!screen || !font)
        return 1;
    frame(0, 0, 95, 95, 0, 154, 114, 1);
    save("serve");
    frame(3, 2, 40, 150, 0, 210, 70, 0);
    save("play");
    frame(4, 5, 187, 7, 1, 154, 114, 2);
    save("won");
    for (int b = 0; b < 4; ++b) {
        frame(1, 4, 120, 60, b, 60 + 60 * b, 40 + 50 * b, 0);
        save(("ball" + std::to_string(b)).c_str());
    }
    frame(0, 0, 7, 187, 2, 300, 12, 0);
    save("limits");
    gameOver(0);
    save("over-left");
    gameOver(1);
    save("over-right");
    for (int e = 0; e < 3; ++e) {
        menu(e);
        save(("menu" + std::to_string(e)).c_str());
    }
    TTF_Quit();
    SDL_Quit();
    return 0;
}

// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Gamepads on Windows (pads.h), mapped as the page maps them (web/gamepad.js):
// SDL2's game controllers (XInput, DirectInput, each with SDL's own mapping
// onto a standard pad) give every pad the same buttons in the same places.
// The D-pad or the left stick moves (the highlight in the menu, the left
// paddle in a game); A or Start chooses (Return); X or Y cycles the ball
// style (Tab); B or Back is Escape. In a game the second pad holds the
// right paddle's keys (Space up, Left Alt down), which only a game for two
// reads: it steers the right paddle there. The first pad seen is
// the first player and the next the second; a pad keeps its place while
// plugged in, so unplugging the first does not hand its paddle to the
// second, and a pad unplugged simply holds nothing any more.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#pragma GCC diagnostic pop

#include <cstring>
#include <vector>

#include "pads.h"

namespace {

// SDL2 scancodes (USB HID usages) of the keys the game plays with.
constexpr int returnKey = 40;
constexpr int escapeKey = 41;
constexpr int tabKey = 43;
constexpr int spaceKey = 44;
constexpr int downKey = 81;
constexpr int upKey = 82;
constexpr int leftAltKey = 226;

// How far the stick must lean, of its whole travel (32767), to count as
// held: half, as on the page.
constexpr int stickHeld = 16384;

struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    int player; // 0 the first, 1 the second, and so on
};

bool started = false;
bool working = false;
std::vector<Pad> pads;

bool isOpen(SDL_JoystickID id)
{
    for (const Pad& p : pads)
        if (p.id == id)
            return true;
    return false;
}

// The lowest player number no pad has.
int freePlayer()
{
    for (int player = 0;; ++player) {
        bool taken = false;
        for (const Pad& p : pads)
            taken = taken || p.player == player;
        if (!taken)
            return player;
    }
}

// Pads unplugged go; pads plugged in come, in SDL's order.
void followPads()
{
    for (size_t i = pads.size(); i-- > 0;)
        if (!SDL_GameControllerGetAttached(pads[i].controller)) {
            SDL_GameControllerClose(pads[i].controller);
            pads.erase(pads.begin() + static_cast<std::ptrdiff_t>(i));
        }
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (!SDL_IsGameController(index) || isOpen(SDL_JoystickGetDeviceInstanceID(index)))
            continue;
        SDL_GameController* c = SDL_GameControllerOpen(index);
        if (c == nullptr)
            continue;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        pads.push_back({c, id, freePlayer()});
    }
}

void hold(uint8_t* keys, int count, int scancode)
{
    if (scancode < count)
        keys[scancode] = 1;
}

} // namespace

void padKeys(PadScreen screen, uint8_t* keys, int count)
{
    std::memset(keys, 0, static_cast<size_t>(count));
    if (!started) {
        started = true;
        // No pads at all where SDL's game controllers do not start.
        working = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    if (!working)
        return;
    SDL_GameControllerUpdate();
    followPads();
    for (const Pad& p : pads) {
        SDL_GameController* c = p.controller;
        auto down = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b); };
        int stick = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        bool up = down(SDL_CONTROLLER_BUTTON_DPAD_UP) || stick <= -stickHeld;
        bool dn = down(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || stick >= stickHeld;
        if (screen == PadScreen::game && p.player == 1) {
            if (up)
                hold(keys, count, spaceKey);
            if (dn)
                hold(keys, count, leftAltKey);
        } else if (p.player == 0 || screen == PadScreen::menu) {
            if (up)
                hold(keys, count, upKey);
            if (dn)
                hold(keys, count, downKey);
        }
        if (down(SDL_CONTROLLER_BUTTON_A) || down(SDL_CONTROLLER_BUTTON_START))
            hold(keys, count, returnKey);
        if (down(SDL_CONTROLLER_BUTTON_X) || down(SDL_CONTROLLER_BUTTON_Y))
            hold(keys, count, tabKey);
        if (down(SDL_CONTROLLER_BUTTON_B) || down(SDL_CONTROLLER_BUTTON_BACK))
            hold(keys, count, escapeKey);
    }
}

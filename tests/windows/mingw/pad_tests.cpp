// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The Windows program's gamepads (platform/windows/pads.cpp) through SDL2's
// virtual joysticks: each pad is plugged in as a game controller, its
// buttons and stick are set as a player's hands would set them, and SDL's
// own mapping turns them into the controller's buttons that the pads read.
// One line a failure, naming the case and the keys seen; status 0 when all
// pass. A console program; tests/windows runs it under wine.
// Its own main: SDL's header would rename it for SDL's entry.
#define SDL_MAIN_HANDLED
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <string>
#include <vector>

#include "pads.h"

namespace {

// SDL2 scancodes of the game's keys, and their names for the messages.
struct Key {
    int code;
    const char* name;
};
const Key keyNames[] = {{40, "Return"}, {41, "Escape"}, {43, "Tab"},     {44, "Space"},
                        {81, "Down"},   {82, "Up"},     {226, "LeftAlt"}};
constexpr int keyCount = 256;

// The stick's travel where the pads count it held: half of 32767.
constexpr Sint16 stickHeld = 16384;

int failures = 0;

// The game's keys the pads hold now, by name, in keyNames' order.
std::string held(PadScreen screen)
{
    SDL_JoystickUpdate();
    uint8_t keys[keyCount];
    padKeys(screen, keys, keyCount);
    std::string out;
    for (int code = 0; code < keyCount; ++code) {
        if (keys[code] == 0)
            continue;
        const char* name = nullptr;
        for (const Key& k : keyNames)
            if (k.code == code)
                name = k.name;
        if (!out.empty())
            out += " ";
        out += name != nullptr ? name : std::to_string(code);
    }
    return out;
}

void expect(const std::string& what, PadScreen screen, const std::string& want)
{
    std::string got = held(screen);
    if (got != want) {
        std::printf("FAILED %s: held \"%s\", want \"%s\"\n", what.c_str(), got.c_str(),
                    want.c_str());
        ++failures;
    } else {
        std::printf("ok %s: \"%s\"\n", what.c_str(), got.c_str());
    }
}

// A pad plugged in: a virtual game controller with every standard button
// and axis, opened so that its state can be set.
struct Pad {
    int index;
    SDL_Joystick* joystick;
};

Pad plug()
{
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        std::printf("FAILED to plug a virtual pad in: %s\n", SDL_GetError());
        ++failures;
        return {-1, nullptr};
    }
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (j == nullptr) {
        std::printf("FAILED to open the virtual pad %d: %s\n", index, SDL_GetError());
        ++failures;
    }
    return {index, j};
}

void unplug(Pad& pad)
{
    SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick);
    SDL_JoystickClose(pad.joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id)
            SDL_JoystickDetachVirtual(i);
    pad.joystick = nullptr;
}

void button(Pad& pad, SDL_GameControllerButton b, bool down)
{
    SDL_JoystickSetVirtualButton(pad.joystick, b, down ? 1 : 0);
}

void stick(Pad& pad, Sint16 y)
{
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
}

} // namespace

int main(int, char**)
{
    if (SDL_Init(0) != 0) {
        std::printf("FAILED SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    expect("no pad", PadScreen::menu, "");
    Pad first = plug();
    if (first.joystick == nullptr)
        return 1;
    expect("a pad at rest", PadScreen::menu, "");

    // Each button alone, in the menu and in a game alike.
    struct Press {
        SDL_GameControllerButton button;
        const char* name;
        const char* keys;
    };
    const Press presses[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "D-pad up", "Up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down", "Down"},
        {SDL_CONTROLLER_BUTTON_A, "A", "Return"},
        {SDL_CONTROLLER_BUTTON_START, "Start", "Return"},
        {SDL_CONTROLLER_BUTTON_X, "X", "Tab"},
        {SDL_CONTROLLER_BUTTON_Y, "Y", "Tab"},
        {SDL_CONTROLLER_BUTTON_B, "B", "Escape"},
        {SDL_CONTROLLER_BUTTON_BACK, "Back", "Escape"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "left shoulder", ""},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "D-pad left", ""},
    };
    for (const Press& p : presses) {
        button(first, p.button, true);
        expect(std::string("the first pad's ") + p.name + " in the menu", PadScreen::menu, p.keys);
        expect(std::string("the first pad's ") + p.name + " in a game", PadScreen::game, p.keys);
        button(first, p.button, false);
    }

    // The stick, on the limit and one step either side.
    struct Lean {
        Sint16 y;
        const char* keys;
    };
    const Lean leans[] = {
        {static_cast<Sint16>(-stickHeld + 1), ""},    {static_cast<Sint16>(-stickHeld), "Up"},
        {static_cast<Sint16>(-stickHeld - 1), "Up"},  {-32768, "Up"},
        {static_cast<Sint16>(stickHeld - 1), ""},     {stickHeld, "Down"},
        {static_cast<Sint16>(stickHeld + 1), "Down"}, {32767, "Down"},
    };
    for (const Lean& l : leans) {
        stick(first, l.y);
        expect("the first pad's stick at " + std::to_string(l.y), PadScreen::menu, l.keys);
    }
    stick(first, 0);

    // A second pad: the highlight in the menu, the right paddle's keys in
    // a game.
    Pad second = plug();
    if (second.joystick == nullptr)
        return 1;
    button(second, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    expect("the second pad's up in the menu", PadScreen::menu, "Up");
    expect("the second pad's up in a game", PadScreen::game, "Space");
    button(second, SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    stick(second, 32767);
    expect("the second pad's stick down in a game", PadScreen::game, "LeftAlt");
    button(first, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    expect("both pads in a game", PadScreen::game, "Up LeftAlt");

    // Unplugged: the first pad holds nothing more, the second keeps the
    // right paddle, and a pad plugged in next is the first player.
    unplug(first);
    expect("the first pad unplugged", PadScreen::game, "LeftAlt");
    Pad third = plug();
    if (third.joystick == nullptr)
        return 1;
    button(third, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    expect("a pad plugged in after, as the first player", PadScreen::game, "Up LeftAlt");
    unplug(second);
    unplug(third);
    expect("every pad unplugged", PadScreen::game, "");

    std::printf("%d failed\n", failures);
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}

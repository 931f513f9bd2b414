// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What only the browser gives the SDL 1.2 layer (the platform's part of
// the layer, sdl12on2/system.h): the page's clock, which stands still while the page is
// hidden or without the focus, waits and frames that give the browser
// control (asyncify), sound's time kept where the browser keeps sound from
// starting, the page's title, and the count of frames shown and the time
// the program keeps the page's thread, for the page's measurements.
// SDL2's headers are held to SDL2's own warnings, not to ours.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#pragma clang diagnostic pop
#include <emscripten.h>

#include "system.h"

namespace {
// SDL2 on emscripten gives the browser control inside SDL_Delay and inside
// each window update, from deep in calls through function pointers. The
// layer gives it control itself, at the program's own waits and flips
// (sysDelay, sysWaitFrame), so the page is linked with asyncify for direct
// calls only, which keeps the program small and fast.
struct NoSleepsInsideSDL {
    NoSleepsInsideSDL() { SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0"); }
} noSleepsInsideSDL;
} // namespace

// The clock the program reads: milliseconds of the page being shown and
// having the focus. While the page is hidden, or another window has the
// focus, it stands still, so no time passes in the game: the first frame
// after the player comes back measures only the time before they left and
// the time since. The page counts as focused until the browser says it is
// not (a headless browser reports no focus at all), and again from the
// player's next key or click.
// clang-format off
EM_JS(double, webShownMs, (), {
    if (!Module['quorvelShownMs']) {
        var start = performance.now();
        var away = 0;    // the time the page was away, up to `since`
        var since = -1;  // when the page last went away, while it is
        var blurred = false;
        var note = function() {
            var gone = blurred || (typeof document !== 'undefined' && document.hidden);
            if (gone && since < 0) {
                since = performance.now();
            } else if (!gone && since >= 0) {
                away += performance.now() - since;
                since = -1;
            }
        };
        if (typeof document !== 'undefined') {
            document.addEventListener('visibilitychange', note);
            var focus = function(has) { return function() { blurred = !has; note(); }; };
            window.addEventListener('blur', focus(false));
            window.addEventListener('focus', focus(true));
            window.addEventListener('keydown', focus(true), true);
            window.addEventListener('pointerdown', focus(true), true);
            note();
        }
        Module['quorvelShownMs'] = function() {
            return (since >= 0 ? since : performance.now()) - start - away;
        };
    }
    return Module['quorvelShownMs']();
});
// clang-format on

// Waits for the browser's next frame; where there are no frames (node), or
// the page is hidden and shows none, a short timer stands in. The program
// is resumed as emscripten resumes it after a timer (callUserCallback), so
// that its exit() ends it quietly, with nothing thrown into the page.
// clang-format off
EM_JS(void, webNextFrame, (), {
    Asyncify.handleSleep(function(wakeUp) {
        runtimeKeepalivePush();
        var done = false;
        var finish = function() {
            if (!done) {
                done = true;
                runtimeKeepalivePop();
                callUserCallback(wakeUp);
            }
        };
        if (typeof requestAnimationFrame === 'function')
            requestAnimationFrame(finish);
        setTimeout(finish, typeof requestAnimationFrame === 'function' ? 100 : 0);
    });
});
// clang-format on

// The time the program itself keeps the page's thread, from each time it is
// resumed to its next wait, for the page's measurements.
// clang-format off
EM_JS(void, webAwake, (), {
    Module.quorvelAwakeAt = performance.now();
});
// clang-format on

// clang-format off
EM_JS(void, webAsleep, (), {
    if (Module.quorvelAwakeAt !== undefined)
        Module.quorvelBusyMs = (Module.quorvelBusyMs || 0) + performance.now() - Module.quorvelAwakeAt;
    Module.quorvelAwakeAt = undefined;
});
// clang-format on

// Where the browser keeps sound from starting (its autoplay rule, no output
// device, no sound server), the AudioContext stays suspended and never asks
// SDL for sound: a sound would never end, and the program's waits for
// silence (Mix_Playing) would never end either. Then the layer asks SDL for
// each buffer itself, as often as the output would, and drops what it gets:
// every sound takes its own length in silence. It stands aside while the
// output asks, for a while after a key or click (the browser may be
// starting the output, which can take a good part of a second), and for a
// while when the output stops asking; once the browser plays, its own
// requests take over. SDL 2.28 and later have a stand-in of their own for a
// context suspended from the start (audio.silenceTimer); while it runs,
// this one waits.
// clang-format off
EM_JS(void, webKeepSoundTime, (), {
    var sdl = Module['SDL2'];
    var audio = sdl && sdl.audio;
    var node = audio && audio.scriptProcessorNode;
    if (!node || node.quorvelKept || typeof window === 'undefined')
        return;
    node.quorvelKept = true;
    var context = sdl.audioContext;
    var bufferMs = node.bufferSize / context.sampleRate * 1000;
    var GESTURE_GRACE_MS = 1000;  // how long the output may take to start after a key or click
    var RUNNING_GRACE_MS = 3000;  // how long a running output may be late
    var MOST_AT_ONCE = 50;    // buffers caught up in one go (after a hidden tab's slow timers)
    var last = performance.now();  // the output's last request, or the stand-in's
    var gesture = -Infinity;
    var channels = 2;
    var silence = null;
    node.addEventListener('audioprocess', function(e) {
        last = performance.now();
        channels = e.outputBuffer.numberOfChannels;
    });
    var touched = function() { gesture = performance.now(); };
    window.addEventListener('keydown', touched, true);
    window.addEventListener('pointerdown', touched, true);
    var timer = setInterval(function() {
        if (sdl.audio !== audio || audio.scriptProcessorNode !== node || !node.onaudioprocess) {
            clearInterval(timer);
            window.removeEventListener('keydown', touched, true);
            window.removeEventListener('pointerdown', touched, true);
            return;
        }
        var now = performance.now();
        if (audio.silenceTimer !== undefined) {
            last = now;
            return;
        }
        var lag = context.state === 'running' ? RUNNING_GRACE_MS
                  : now - gesture < GESTURE_GRACE_MS ? GESTURE_GRACE_MS : 0;
        if (!silence || silence.numberOfChannels !== channels)
            silence = context.createBuffer(channels, node.bufferSize, context.sampleRate);
        for (var n = 0; now - last >= bufferMs + lag && n < MOST_AT_ONCE; ++n) {
            last += bufferMs;
            node.onaudioprocess({outputBuffer: silence});
        }
        if (now - last >= bufferMs + lag)
            last = now - lag;
    }, bufferMs / 2);
});
// clang-format on

// Counts the frames shown, and when the first one was, for the page's
// measurements.
// clang-format off
EM_JS(void, webShown, (), {
    if (!Module.quorvelFlips)
        Module.quorvelFirstFlipMs = performance.now();
    Module.quorvelFlips = (Module.quorvelFlips || 0) + 1;
});
// clang-format on

// clang-format off
EM_JS(void, pageTitle, (const char* title), {
    if (typeof document !== 'undefined')
        document.title = UTF8ToString(title);
});
// clang-format on

extern "C" {

uint32_t sysTicks()
{
    // SDL's 32-bit tick counter wraps after 49 days, as SDL 1.2's does.
    return static_cast<uint32_t>(static_cast<uint64_t>(webShownMs()));
}

void sysDelay(uint32_t ms)
{
    webKeepSoundTime();
    webAsleep();
    emscripten_sleep(ms);
    webAwake();
}

void sysWaitFrame()
{
    webAsleep();
    webNextFrame();
    webAwake();
}

void sysPresented()
{
    webShown();
    webKeepSoundTime();
}

void sysTitle(const char* title)
{
    pageTitle(title);
}

// The page scales the picture itself (web/page.js), by whole device pixels.
int sysScale(int w, int h)
{
    (void)w;
    (void)h;
    return 1;
}

// The page, not the program, sizes what the player sees.
int sysResizes()
{
    return 0;
}

} // extern "C"

// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What only the browser gives the SDL 1.2 layer (the platform's part of
// sdl12on2/bridge.h): the page's clock, which stands still while the page is
// hidden, waits and frames that give the browser control (asyncify), the
// page's title, and the count of frames shown for the page's measurements.
// SDL2's headers are held to SDL2's own warnings, not to ours.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#pragma clang diagnostic pop
#include <emscripten.h>

#include "bridge.h"

namespace {
// SDL2 on emscripten gives the browser control inside SDL_Delay and inside
// each window update, from deep in calls through function pointers. The
// layer gives it control itself, at the program's own waits and flips
// (webDelay, webWaitFrame), so the page is linked with asyncify for direct
// calls only, which keeps the program small and fast.
struct NoSleepsInsideSDL {
    NoSleepsInsideSDL() { SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0"); }
} noSleepsInsideSDL;
} // namespace

// The clock the program reads: milliseconds of the page being shown. While
// the page is hidden it stands still, so the first frame after it is shown
// again measures only the time before it was hidden and the time since.
EM_JS(double, webShownMs, (), {
    if (!globalThis.quorvelShownMs) {
        var start = performance.now();
        var hidden = 0;  // the time the page was hidden, up to `since`
        var since = -1;  // when the page was last hidden, while it is
        var note = function() {
            if (document.hidden && since < 0) {
                since = performance.now();
            } else if (!document.hidden && since >= 0) {
                hidden += performance.now() - since;
                since = -1;
            }
        };
        if (typeof document !== 'undefined') {
            document.addEventListener('visibilitychange', note);
            note();
        }
        globalThis.quorvelShownMs = function() {
            return (since >= 0 ? since : performance.now()) - start - hidden;
        };
    }
    return globalThis.quorvelShownMs();
});

// Waits for the browser's next frame; where there are no frames (node), or
// the page is hidden and shows none, a short timer stands in.
EM_ASYNC_JS(void, webNextFrame, (), {
    await new Promise(function(resolve) {
        var done = false;
        var finish = function() {
            if (!done) {
                done = true;
                resolve();
            }
        };
        if (typeof requestAnimationFrame === 'function')
            requestAnimationFrame(finish);
        setTimeout(finish, typeof requestAnimationFrame === 'function' ? 100 : 0);
    });
});

// Counts the frames shown, and when the first one was, for the page's
// measurements.
EM_JS(void, webShown, (), {
    if (!Module.quorvelFlips)
        Module.quorvelFirstFlipMs = performance.now();
    Module.quorvelFlips = (Module.quorvelFlips || 0) + 1;
});

EM_JS(void, pageTitle, (const char* title), {
    if (typeof document !== 'undefined')
        document.title = UTF8ToString(title);
});

extern "C" {

uint32_t webTicks()
{
    // SDL's 32-bit tick counter wraps after 49 days, as SDL 1.2's does.
    return static_cast<uint32_t>(static_cast<uint64_t>(webShownMs()));
}

void webDelay(uint32_t ms)
{
    emscripten_sleep(ms);
}

void webWaitFrame()
{
    webNextFrame();
}

void webPresented()
{
    webShown();
}

void webTitle(const char* title)
{
    pageTitle(title);
}

// The page scales the picture itself (web/page.js), by whole device pixels.
int webScale(int w, int h)
{
    (void)w;
    (void)h;
    return 1;
}

} // extern "C"

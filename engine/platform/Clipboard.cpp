/*
 * Passes text to and from the SDL clipboard, and in a browser build offers text as a file
 * download. Both clipboard calls first check that SDL video is running, so without it they report
 * failure instead of calling the clipboard.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

bool SetClipboardText(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

std::optional<std::string> ClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out(text);
    // SDL allocated this buffer, so SDL must free it, after the copy is made.
    SDL_free(text);
    if (out.empty()) return std::nullopt;
    return out;
}

// The result tells whether the click was made, not whether the file was saved. The blob's URL is
// kept for 10 seconds so that the browser has time to read it.
bool OfferDownload(std::string_view name, std::string_view text) {
#ifdef __EMSCRIPTEN__
    const std::string n(name), t(text);
    // clang-format off
    return EM_ASM_INT({
        try {
            var blob = new Blob([UTF8ToString($1)], {type: "text/plain"});
            var a = document.createElement("a");
            a.href = URL.createObjectURL(blob);
            a.download = UTF8ToString($0);
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
            return 1;
        } catch (e) {
            return 0;
        }
    }, n.c_str(), t.c_str()) != 0;
    // clang-format on
#else
    (void)name;
    (void)text;
    return false;
#endif
}

}  // namespace eng

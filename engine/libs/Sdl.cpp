// SDL, SDL_image and SDL_ttf, opened on the first call into them. The
// programs do not link them: SDL alone brings the audio, X11 and Wayland
// libraries it is built against, 7.6 MB resident with the other two, and
// a headless run calls none of them. Each function the engine uses is defined
// here under its own name and forwards to the library's, found once; the SDL
// headers make the compiler check every signature. A function the engine
// starts to use needs its line below (the link names it when it is missing).
// The browser build links the libraries and compiles none of this.
#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace eng::sdl {
namespace {

struct Library {
    const char* file;
    std::atomic<void*> handle{nullptr};
};

Library g_sdl{"libSDL2-2.0.so.0"};
Library g_image{"libSDL2_image-2.0.so.0"};
Library g_ttf{"libSDL2_ttf-2.0.so.0"};

// A missing or foreign library is an installation fault the program cannot
// work around; before, the loader refused to start it at all.
[[noreturn]] void Fatal(const std::string& why) {
    Log::Error("The desktop libraries cannot be used: " + why);
    std::abort();
}

void* Open(Library& lib) {
    if (void* h = lib.handle.load(std::memory_order_acquire)) return h;
    void* h = dlopen(lib.file, RTLD_NOW | RTLD_LOCAL);  // a second dlopen returns the same
    if (!h) {
        const char* e = dlerror();
        Fatal(e ? e : std::string("cannot load ") + lib.file);
    }
    lib.handle.store(h, std::memory_order_release);
    return h;
}

bool IsOpen(const Library& lib) {
    return lib.handle.load(std::memory_order_acquire) != nullptr;
}

void* Symbol(Library& lib, const char* name) {
    void* s = dlsym(Open(lib), name);
    if (!s) Fatal(std::string("no ") + name + " in " + lib.file);
    return s;
}

}  // namespace
}  // namespace eng::sdl

#define COWBELL_FORWARD(lib, ret, name, params, args)                                    \
    extern "C" ret SDLCALL name params {                                                 \
        static const auto real =                                                         \
            reinterpret_cast<decltype(&::name)>(eng::sdl::Symbol(eng::sdl::lib, #name)); \
        return real args;                                                                \
    }

// Nothing has been started before the library is open: these answer without
// opening it (the clipboard asks on every copy, the font cache at its end).
extern "C" Uint32 SDLCALL SDL_WasInit(Uint32 flags) {
    if (!eng::sdl::IsOpen(eng::sdl::g_sdl)) return 0;
    static const auto real = reinterpret_cast<decltype(&::SDL_WasInit)>(
        eng::sdl::Symbol(eng::sdl::g_sdl, "SDL_WasInit"));
    return real(flags);
}
extern "C" int SDLCALL TTF_WasInit(void) {
    if (!eng::sdl::IsOpen(eng::sdl::g_ttf)) return 0;
    static const auto real = reinterpret_cast<decltype(&::TTF_WasInit)>(
        eng::sdl::Symbol(eng::sdl::g_ttf, "TTF_WasInit"));
    return real();
}

COWBELL_FORWARD(g_sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
COWBELL_FORWARD(g_sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
COWBELL_FORWARD(g_sdl, const char*, SDL_GetError, (void), ())
COWBELL_FORWARD(g_sdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
COWBELL_FORWARD(g_sdl, const char*, SDL_GetCurrentVideoDriver, (void), ())
COWBELL_FORWARD(g_sdl, void, SDL_free, (void* mem), (mem))
COWBELL_FORWARD(g_sdl, SDL_Window*, SDL_CreateWindow,
                (const char* title, int x, int y, int w, int h, Uint32 flags),
                (title, x, y, w, h, flags))
COWBELL_FORWARD(g_sdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
COWBELL_FORWARD(g_sdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
COWBELL_FORWARD(g_sdl, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h),
                (window, w, h))
COWBELL_FORWARD(g_sdl, int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
COWBELL_FORWARD(g_sdl, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
COWBELL_FORWARD(g_sdl, void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
COWBELL_FORWARD(g_sdl, int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context),
                (window, context))
COWBELL_FORWARD(g_sdl, int, SDL_GL_SetSwapInterval, (int interval), (interval))
COWBELL_FORWARD(g_sdl, void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
COWBELL_FORWARD(g_sdl, void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h),
                (window, w, h))
COWBELL_FORWARD(g_sdl, int, SDL_PollEvent, (SDL_Event * event), (event))
COWBELL_FORWARD(g_sdl, int, SDL_PushEvent, (SDL_Event * event), (event))
COWBELL_FORWARD(g_sdl, int, SDL_SetClipboardText, (const char* text), (text))
COWBELL_FORWARD(g_sdl, SDL_bool, SDL_HasClipboardText, (void), ())
COWBELL_FORWARD(g_sdl, char*, SDL_GetClipboardText, (void), ())
COWBELL_FORWARD(g_sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
                (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
                (pixels, width, height, depth, pitch, format))
COWBELL_FORWARD(g_sdl, SDL_Surface*, SDL_ConvertSurfaceFormat,
                (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
COWBELL_FORWARD(g_sdl, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
COWBELL_FORWARD(g_sdl, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
COWBELL_FORWARD(g_sdl, void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))

// The tests check the sound header reader against SDL's own loader.
COWBELL_FORWARD(g_sdl, SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode),
                (file, mode))
COWBELL_FORWARD(g_sdl, SDL_AudioSpec*, SDL_LoadWAV_RW,
                (SDL_RWops * src, int freesrc, SDL_AudioSpec* spec, Uint8** buf, Uint32* len),
                (src, freesrc, spec, buf, len))
COWBELL_FORWARD(g_sdl, void, SDL_FreeWAV, (Uint8 * buf), (buf))

COWBELL_FORWARD(g_image, SDL_Surface*, IMG_Load, (const char* file), (file))
COWBELL_FORWARD(g_image, int, IMG_SavePNG, (SDL_Surface * surface, const char* file),
                (surface, file))

COWBELL_FORWARD(g_ttf, int, TTF_Init, (void), ())
COWBELL_FORWARD(g_ttf, void, TTF_Quit, (void), ())
COWBELL_FORWARD(g_ttf, TTF_Font*, TTF_OpenFontIndex, (const char* file, int ptsize, long index),
                (file, ptsize, index))
COWBELL_FORWARD(g_ttf, void, TTF_CloseFont, (TTF_Font * font), (font))
COWBELL_FORWARD(g_ttf, void, TTF_SetFontHinting, (TTF_Font * font, int hinting), (font, hinting))
COWBELL_FORWARD(g_ttf, int, TTF_FontAscent, (const TTF_Font* font), (font))
COWBELL_FORWARD(g_ttf, int, TTF_FontHeight, (const TTF_Font* font), (font))
COWBELL_FORWARD(g_ttf, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
COWBELL_FORWARD(g_ttf, int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch))
COWBELL_FORWARD(g_ttf, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
                (font, text, w, h))
COWBELL_FORWARD(g_ttf, SDL_Surface*, TTF_RenderUTF8_Blended,
                (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg))

#endif  // __EMSCRIPTEN__

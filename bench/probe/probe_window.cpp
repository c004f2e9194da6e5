// The window benchmarks' floor: an SDL window with a GL context that only
// clears and swaps. `--frames N` swaps N frames, `--seconds S` keeps going
// that long; `--info` prints the GL renderer's name. Exit 3: no display.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PeakMemory.h"

int main(int argc, char** argv) {
    long frames = 1;
    double seconds = -1.0;
    bool info = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::strtol(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::strtod(argv[++i], nullptr);
        else if (!std::strcmp(argv[i], "--info"))
            info = true;
        else {
            std::fprintf(stderr, "usage: probe_window [--frames N | --seconds S] [--info]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "probe_window: %s\n", SDL_GetError());
        return 3;
    }
    // The same size and context as the game's window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          450, 800, SDL_WINDOW_OPENGL);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "probe_window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 3;
    }
    SDL_GL_SetSwapInterval(0);
    if (info) std::printf("%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    for (long n = 0;; ++n) {
        if (seconds < 0 ? n >= frames
                        : double(SDL_GetPerformanceCounter() - start) / freq >= seconds)
            break;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        // A hello window at the display's pace, not a busy loop.
        if (seconds >= 0) SDL_Delay(16);
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    LogPeakMemory();
    return 0;
}

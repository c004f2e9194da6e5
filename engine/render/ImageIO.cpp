/*
 * Saves a block of RGBA pixels to a PNG file through SDL_image, returning false and logging the
 * reason on failure.
 */
#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
              int height) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("PNG " + path + ": no pixels to write");
        return false;
    }
    // The surface borrows the caller's pixels instead of copying them, so `rgba` has to outlive
    // it. Rows are packed, hence a pitch of width * 4.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        Log::Error("PNG " + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("PNG " + path + " cannot be written: " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng

#pragma once
// Sprite images by resource path ("Atlas/<pack>/<name>"), decoded from the
// PNGs the build rasterised from SVG. CPU side only: sizes are known headless;
// the GL renderer packs the pixels into its pages when it first draws them.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace eng {

struct SpriteImage {
    std::string path;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // premultiplied, rows from the top; empty when sizes only
};

class SpriteStore {
  public:
    // The store of the current engine (made on first use), else a process-wide one.
    static SpriteStore& Get();

    // With its pixels, decoded and kept here. Null (after one logged error per
    // path) when the PNG is missing or corrupt, or the path is not a plain
    // resource path.
    const SpriteImage* Load(std::string_view path);
    // The size from the PNG's header alone, pixels never: what layout and the
    // renderer's lookups need. A renderer decodes the pixels with Decode when
    // it first draws the sprite and keeps them in its own pages, so most
    // sprites (not on the first screen, or never shown) are never decoded.
    const SpriteImage* Sized(std::string_view path);
    // The image's pixels, premultiplied, rows from the top; false (logged once
    // per path) when the file's body cannot be decoded.
    bool Decode(const SpriteImage& image, std::vector<std::uint8_t>& rgba);
    // The UI's view of a sprite: pixel size, plus 9-slice borders from the
    // pack's slices.json ({"name": [left, bottom, right, top]}). Null when the
    // image cannot be loaded.
    SpritePtr GetSprite(std::string_view path);
    void Clear() {
        images_.clear();
        sprites_.clear();
        slices_.clear();
        undecodable_.clear();
    }

  private:
    glm::vec4 BorderOf(std::string_view pack, std::string_view name);
    std::map<std::string, std::unique_ptr<SpriteImage>, std::less<>> images_;
    std::map<std::string, SpritePtr, std::less<>> sprites_;
    std::map<std::string, std::map<std::string, glm::vec4>, std::less<>> slices_;
    std::set<std::string, std::less<>> undecodable_;
};

}  // namespace eng

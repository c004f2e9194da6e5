#pragma once
// A sprite as the UI sees it: a name to draw by, and the sizes that native
// size and 9-slicing need. Textures belong to the renderer.

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace eng {

struct Sprite {
    std::string name;        // "btn_green"
    std::string path;        // resource path, "Atlas/Common/btn_green"
    glm::vec2 size{0.0f};    // pixels; one pixel is one design unit
    glm::vec4 border{0.0f};  // 9-slice: left, bottom, right, top (pixels)
    glm::vec2 pivot{0.5f, 0.5f};
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng

#pragma once
// The engine's sample screen (--gallery): every mesh kind lit under
// the world camera and every widget kind on canvases, from the prefab in
// content/Prefab/Gallery/. It is how we see that the renderer is right.

#include <string_view>

namespace eng {

class Engine;

inline constexpr std::string_view kGalleryScene = "Gallery";
void RegisterGalleryScene(Engine& engine);

}  // namespace eng

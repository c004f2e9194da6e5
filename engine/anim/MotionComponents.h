#pragma once
// Registers the animation, particle and physics components with the
// component registry (type names and stored fields, for assets).

namespace eng {

void RegisterMotionComponents();

}  // namespace eng

#pragma once
// What a drag on the world does to the camera.

enum class CameraType {
    Move = 0,    // pans (the home scene's tab)
    Rotato = 1,  // orbits the scene centre (every other tab)
};

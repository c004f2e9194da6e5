#pragma once
// Checks what the character components look up in the world asset and in
// the controllers its animators play: the movers' triggers and clip events,
// the eyes' controller and eye nodes, the looks' equipment nodes, the
// sweat's particles, the arena's opponents, the dummy's controller and every
// node a clip animates. One line per problem, naming the missing piece.

#include <string>
#include <vector>

namespace eng {
class Node;
}

class CharacterAssetCheck {
  public:
    static std::vector<std::string> Check(const eng::Node& world);
    // Loads Prefab/World/World_0 (the game's components must be registered)
    // and checks it; lines start with its file name.
    static std::vector<std::string> Run();
};

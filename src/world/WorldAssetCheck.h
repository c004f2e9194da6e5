#pragma once
// Checks the world scene asset against the task table: every node, component,
// object name and animation state the world's views and its camera look up.
// One line per problem; none when the asset fits the table.

#include <string>
#include <vector>

namespace eng {
class Node;
}

class WorldAssetCheck {
  public:
    // `world` is a World_<n> object; the task and world tables must be loaded.
    static std::vector<std::string> Check(const eng::Node& world);
    // The environment asset (Prefab/Other/Env): the world camera's node.
    static std::vector<std::string> CheckEnvironment(const eng::Node& env);
    // Loads Prefab/Other/Env and Prefab/World/World_0 and checks them; lines
    // start with the file name.
    // The game's components must be registered (RegisterGameComponents).
    static std::vector<std::string> Run();
};

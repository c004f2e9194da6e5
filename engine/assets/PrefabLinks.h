#pragma once
// Components whose stored fields name other nodes of the same prefab (a joint's
// connected body) implement this; the loader calls it once the whole tree is
// built, with the root of the prefab file the component was read from.

#include <string>

namespace eng {

class Node;

class PrefabLinked {
  public:
    virtual ~PrefabLinked() = default;
    // False with `error` set when a named node or component is missing.
    virtual bool ResolvePrefabLinks(Node& prefabRoot, std::string& error) = 0;
};

}  // namespace eng

#pragma once
// Headless pointer input for tests and scripted runs: press, move and release
// at a screen point, or at the centre of a node found by path.

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace eng {

class Node;

class InputDriver {
  public:
    // `step` runs one frame; drags call it between moves so that scroll views
    // see time pass. Without it, moves follow each other within one frame.
    explicit InputDriver(std::function<void()> step = {}) : step_(std::move(step)) {}

    void SetScreen(glm::vec2 px);

    // Each call is handled at once (not at the next frame).
    void Press(glm::vec2 px, int pointerId = 0);
    void Move(glm::vec2 px, int pointerId = 0);
    void Release(glm::vec2 px, int pointerId = 0);
    void Tap(glm::vec2 px, int pointerId = 0);
    // Press at `from`, `steps` moves with a frame after each, release at `to`.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 8, int pointerId = 0, bool release = true);

    // "Win_MainWindow/Root/btnClose": the first segment names a root of the
    // loaded scenes (persistent first), the rest is a child path.
    static Node* FindByPath(std::string_view path);
    // Screen pixel of a node's rectangle centre (its position without one).
    static glm::vec2 ScreenPointOf(const Node& node);
    static std::optional<glm::vec2> ScreenPointOf(std::string_view path);
    // False (and no input) when the path is missing.
    bool TapNode(std::string_view path, int pointerId = 0);
    bool PressNode(std::string_view path, int pointerId = 0);
    bool ReleaseNode(std::string_view path, int pointerId = 0);

  private:
    std::function<void()> step_;
};

}  // namespace eng

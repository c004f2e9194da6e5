/*
 * Feeds made-up pointer events to the event system and processes them straight away, so a caller
 * sees their effect on return. Path-based calls find a node, convert its centre to a screen pixel
 * and then use the same press and release calls as raw points. A press must be paired with a
 * release of the same pointer id.
 */
#include "engine/ui/InputDriver.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void InputDriver::SetScreen(glm::vec2 px) {
    EventSystem::Get().SetScreenSize(px);
}

void InputDriver::Press(glm::vec2 px, int id) {
    auto& es = EventSystem::Get();
    es.PointerDown(id, px);
    es.Process();
}

void InputDriver::Move(glm::vec2 px, int id) {
    auto& es = EventSystem::Get();
    es.PointerMove(id, px);
    es.Process();
}

void InputDriver::Release(glm::vec2 px, int id) {
    auto& es = EventSystem::Get();
    es.PointerUp(id, px);
    es.Process();
}

// No frame runs between press and release.
void InputDriver::Tap(glm::vec2 px, int id) {
    Press(px, id);
    Release(px, id);
}

void InputDriver::Drag(glm::vec2 from, glm::vec2 to, int steps, int id, bool release) {
    Press(from, id);
    if (step_) step_();
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Evenly spaced points ending at the target: from x 0 to 80 in 8 steps, the moves land on
        // 10, 20 and so on up to 80. At least one move is made, even for zero or negative steps.
        Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
        if (step_) step_();
    }
    // Without the release, the pointer stays down until the caller releases it.
    if (release) Release(to, id);
}

Node* InputDriver::FindByPath(std::string_view path) {
    Engine* e = Engine::TryGet();
    if (!e) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* s : {&e->scenes().persistent(), &e->scenes().active()})
        for (auto& r : s->roots()) {
            if (!r->IsAlive() || r->name() != rootName) continue;
            if (slash == std::string_view::npos) return r.get();
            // If this root lacks the child path, the search goes on, so a later root of the same
            // name can still match.
            if (Node* n = r->Find(path.substr(slash + 1))) return n;
        }
    return nullptr;
}

glm::vec2 InputDriver::ScreenPointOf(const Node& node) {
    glm::vec3 world = node.position();
    if (auto* rt = node.GetComponent<RectTransform>())
        world = node.TransformPoint(glm::vec3(rt->rect().center(), 0.0f));
    UiSystem& ui = UiSystem::Get();
    // World units are scaled back to canvas design units before the mapping to pixels. Depth is
    // dropped, so this suits nodes in the UI plane.
    return ui.CanvasToScreen(glm::vec2(world) / ui::kWorldPerDesign);
}

std::optional<glm::vec2> InputDriver::ScreenPointOf(std::string_view path) {
    Node* n = FindByPath(path);
    if (!n) return std::nullopt;
    return ScreenPointOf(*n);
}

bool InputDriver::TapNode(std::string_view path, int id) {
    auto p = ScreenPointOf(path);
    if (!p) return false;
    Tap(*p, id);
    return true;
}

bool InputDriver::PressNode(std::string_view path, int id) {
    auto p = ScreenPointOf(path);
    if (!p) return false;
    Press(*p, id);
    return true;
}

// The position is looked up again, so a node that moved since its press is released at its new
// place. If it is gone, no release is sent.
bool InputDriver::ReleaseNode(std::string_view path, int id) {
    auto p = ScreenPointOf(path);
    if (!p) return false;
    Release(*p, id);
    return true;
}

}  // namespace eng

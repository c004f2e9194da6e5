/*
 * Holds the node paths declared for each window and checks them against the window assets.
 * CheckAll reads the loaded templates without cloning them, and collects problems instead of
 * stopping at the first, so one run covers every declared window.
 */
#include "window_framework/WindowControls.h"

#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/platform/EngineComponents.h"
#include "engine/scene/Node.h"

namespace {
std::map<std::string, std::vector<ControlPath>>& Table() {
    // Built on first use, so Declare also works while other static objects are still being
    // initialised.
    static std::map<std::string, std::vector<ControlPath>> t;
    return t;
}

// Compares exact type names: a component derived from the expected type does not count.
bool HasType(const eng::Node& n, const std::string& type) {
    for (auto& c : n.components())
        if (c->TypeName() == type) return true;
    return false;
}
}  // namespace

void WindowControls::Declare(const std::string& window, std::vector<ControlPath> paths) {
    Table()[window] = std::move(paths);
}

const std::map<std::string, std::vector<ControlPath>>& WindowControls::All() {
    return Table();
}

std::vector<std::string> WindowControls::CheckAll() {
    std::unique_ptr<eng::Engine> own;
    // Lives until the end of this call; an engine already running is used as it is.
    if (!eng::Engine::TryGet()) own = std::make_unique<eng::Engine>();
    eng::RegisterEngineComponents();
    std::vector<std::string> problems;
    for (auto& [window, paths] : Table()) {
        const std::string asset = "ui/Win_" + window;
        eng::PrefabStatus status;
        const eng::Node* root = eng::Prefabs::Get().Template(asset, &status);
        if (!root) {
            problems.push_back(asset + ": cannot be loaded");
            continue;
        }
        if (!HasType(*root, window)) problems.push_back(asset + ": no " + window + " on the root");
        if (!HasType(*root, "WindowInfo"))
            problems.push_back(asset + ": no WindowInfo on the root");
        for (const ControlPath& p : paths) {
            const eng::Node* n = root->Find(p.path);
            if (!n)
                problems.push_back(asset + ": " + p.path + ": missing");
            else if (!p.type.empty() && !HasType(*n, p.type))
                problems.push_back(asset + ": " + p.path + ": no " + p.type);
        }
    }
    return problems;
}

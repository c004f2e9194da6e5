/*
 * Keeps a camera centre's starting position for Reset, and turns the paths stored in
 * GetObjectProxy into handles. ResolvePrefabLinks looks the paths up below the component's own
 * node; OnCloned passes the same handles through the clone map.
 */
#include "world/WorldComponents.h"

void CameraPosProxy::Awake() {
    orinalPos = node()->localPosition();
}

// Awake must have run first: until then orinalPos is zero, and the node would jump to its parent's
// origin.
void CameraPosProxy::Reset() {
    node()->SetLocalPosition(orinalPos);
}

namespace {

bool Resolve(eng::Node& self, const std::vector<std::string>& paths,
             std::vector<eng::Handle<eng::Node>>& out, std::string& error) {
    out.clear();
    for (const std::string& p : paths) {
        // An empty path fails here like an unknown one. Nodes found before the failing path stay
        // in out.
        eng::Node* n = p.empty() ? nullptr : self.Find(p);
        if (!n) {
            error = "no node \"" + p + "\" under " + self.name();
            return false;
        }
        out.emplace_back(n);
    }
    return true;
}

void RemapAll(std::vector<eng::Handle<eng::Node>>& list, const eng::Component::CloneMap& map) {
    for (auto& h : list) eng::Component::Remap(h, map);
}

}  // namespace

bool GetObjectProxy::ResolvePrefabLinks(eng::Node&, std::string& error) {
    if (!Resolve(*node(), playerListPaths, PlayerList, error)) return false;
    if (!Resolve(*node(), itemListPaths, ItemList, error)) return false;
    upgradeFx = nullptr;
    // The effect is optional, but a path that is given must lead to a ParticleSystem.
    if (upgradeFxPath.empty()) return true;
    eng::Node* n = node()->Find(upgradeFxPath);
    eng::ParticleSystem* fx = n ? n->GetComponent<eng::ParticleSystem>() : nullptr;
    if (!fx) {
        error = "no ParticleSystem at \"" + upgradeFxPath + "\"";
        return false;
    }
    upgradeFx = fx;
    return true;
}

void GetObjectProxy::OnCloned(const CloneMap& map) {
    RemapAll(PlayerList, map);
    RemapAll(ItemList, map);
    Remap(upgradeFx, map);
}

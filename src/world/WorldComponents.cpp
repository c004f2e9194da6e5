#include "world/WorldComponents.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"

void CameraPosProxy::Awake() {
    orinalPos = node()->localPosition();
}

void CameraPosProxy::Reset() {
    node()->SetLocalPosition(orinalPos);
}

namespace {

bool Resolve(eng::Node& self, const std::vector<std::string>& paths,
             std::vector<eng::Handle<eng::Node>>& out, std::string& error) {
    out.clear();
    for (const std::string& p : paths) {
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

namespace {

using Info = eng::ComponentRegistry::TypeInfo;
using json = nlohmann::json;

template <class T>
void Vec3(Info& info, const char* key, glm::vec3 T::*m) {
    info.Custom(
        key,
        [m](eng::Component& c, const json& v, std::string& e) {
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
                !v[2].is_number()) {
                e = "expected [x, y, z]";
                return false;
            }
            static_cast<T&>(c).*m = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
            return true;
        },
        [m](const eng::Component& c) {
            const glm::vec3& p = static_cast<const T&>(c).*m;
            return json::array({p.x, p.y, p.z});
        });
}

}  // namespace

void RegisterWorldComponents() {
    auto& reg = eng::ComponentRegistry::Get();
    Vec3(reg.Register<CameraPosProxy>(), "orinalPos", &CameraPosProxy::orinalPos);
    reg.Register<GetObjectProxy>()
        .Member<GetObjectProxy>("PlayerList", &GetObjectProxy::playerListPaths)
        .Member<GetObjectProxy>("ItemList", &GetObjectProxy::itemListPaths)
        .Member<GetObjectProxy>("upgradeFx", &GetObjectProxy::upgradeFxPath);
}

#include "launch/WorldComponents.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "world/WorldComponents.h"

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
    auto& move = reg.Register<CowMoveProxy>()
                     .Member<CowMoveProxy>("radius", &CowMoveProxy::radius)
                     .Member<CowMoveProxy>("rotatoSpeed", &CowMoveProxy::rotatoSpeed)
                     .Member<CowMoveProxy>("moveSpeed", &CowMoveProxy::moveSpeed)
                     .Member<CowMoveProxy>("CanMove", &CowMoveProxy::CanMove)
                     .Member<CowMoveProxy>("runTime", &CowMoveProxy::runTime)
                     .Member<CowMoveProxy>("jumpTime", &CowMoveProxy::jumpTime);
    Vec3(move, "cameraOffest", &CowMoveProxy::cameraOffest);
}

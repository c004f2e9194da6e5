#include "presentation/PresentationComponents.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "presentation/AniEventProxy.h"
#include "presentation/CharShowProxy.h"
#include "presentation/CowMoveProxy.h"
#include "presentation/CowShowProxy.h"
#include "presentation/DollProxy.h"
#include "presentation/Eyes.h"
#include "presentation/HoldProxy.h"
#include "presentation/ResetBoneProxy.h"
#include "presentation/RotateProxy.h"
#include "presentation/SweatProxy.h"
#include "presentation/TS.h"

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

void RegisterPresentationComponents() {
    auto& reg = eng::ComponentRegistry::Get();
    auto& move = reg.Register<CowMoveProxy>()
                     .Member<CowMoveProxy>("radius", &CowMoveProxy::radius)
                     .Member<CowMoveProxy>("rotatoSpeed", &CowMoveProxy::rotatoSpeed)
                     .Member<CowMoveProxy>("moveSpeed", &CowMoveProxy::moveSpeed)
                     .Member<CowMoveProxy>("CanMove", &CowMoveProxy::CanMove)
                     .Member<CowMoveProxy>("runTime", &CowMoveProxy::runTime)
                     .Member<CowMoveProxy>("jumpTime", &CowMoveProxy::jumpTime);
    Vec3(move, "cameraOffest", &CowMoveProxy::cameraOffest);
    reg.Register<AniEventProxy>();

    auto& show = reg.Register<CharShowProxy>();
    CharShowProxy::EachField(
        [&](const char* key, NodeLink CharShowProxy::*m) { LinkField(show, key, m); });
    auto& cows = reg.Register<CowShowProxy>();
    LinkListField(cows, "showCowList", &CowShowProxy::showCowList);
    LinkListField(cows, "dollList", &CowShowProxy::dollList);

    reg.Register<Eyes>()
        .Member<Eyes>("eyeOffset", &Eyes::eyeOffset)
        .Member<Eyes>("eyeScale", &Eyes::eyeScale);
    reg.Register<SweatProxy>();
    reg.Register<DollProxy>();
    reg.Register<ResetBoneProxy>();
    Vec3(reg.Register<RotateProxy>(), "speed", &RotateProxy::speed);
    LinkField(reg.Register<HoldProxy>(), "target", &HoldProxy::target);
    LinkField(reg.Register<TS>(), "target", &TS::target);
}

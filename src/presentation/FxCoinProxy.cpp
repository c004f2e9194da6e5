/*
 * Moves a pooled coin in two tweened legs: Spawn sends it from its source to a random point on a
 * circle, then Collect sends it to the target, where Arrive plays the sound and recycles it.
 * canCollect opens the second leg: it is set when the burst ends and cleared as Collect begins, so
 * a repeated call does nothing.
 */
#include "presentation/FxCoinProxy.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/ObjectPool.h"
#include "engine/scene/Node.h"
#include "presentation/FxMgr.h"

void FxCoinProxy::SetData(std::string_view iconStr) {
    Util::SetSprite(Util::GetChildControl<eng::Image>(node(), ICON_PATH), iconStr, ICON_ATLAS,
                    false);
    canCollect = false;
    node()->SetActive(true);
}

void FxCoinProxy::Spawn(const glm::vec3& spawn, const glm::vec3& target, float radius, float size) {
    node()->SetPosition(spawn);
    spawnPos = spawn;
    targetPos = target;
    node()->SetLocalScale(glm::vec3(size));
    // With the source at (0, 0, 0) and radius 2, an angle of 0 gives (0, 2, 0) and 90 degrees
    // gives about (-2, 0, 0).
    const float a = glm::radians(float(ToolMgr::RangeWithMax(0, 360)));
    // The point `radius` above the source, turned by a about it in the screen plane.
    flyPos = {spawn.x - radius * std::sin(a), spawn.y + radius * std::cos(a), spawn.z};
    if (tweener) tweener.Kill(false);
    // Half a second per world unit, so a burst of 2 units takes 1 s.
    const float time = glm::distance(spawnPos, flyPos) * 0.5f;
    // The negated test catches NaN as well as zero.
    if (!(time > 0.0f)) {
        // No burst: straight into the flight.
        canCollect = true;
        Collect();
        return;
    }
    // The coin may be destroyed while the tween runs, so the callback holds a handle and checks
    // it, not a bare this.
    tweener = eng::DOMove(node(), flyPos, time).OnComplete([h = eng::Handle<FxCoinProxy>(this)] {
        if (FxCoinProxy* c = h.Get()) {
            c->canCollect = true;
            c->Collect();
        }
    });
}

void FxCoinProxy::Collect() {
    if (!canCollect) return;
    canCollect = false;
    if (tweener) tweener.Kill(false);
    // Measured from where the coin is now: at speed 5, a distance of 10 units takes 2 s.
    const float time = glm::distance(node()->position(), targetPos) / speed;
    if (!(time > 0.0f)) {
        Arrive();
        return;
    }
    tweener = eng::DOMove(node(), targetPos, time).OnComplete([h = eng::Handle<FxCoinProxy>(this)] {
        if (FxCoinProxy* c = h.Get()) c->Arrive();
    });
}

void FxCoinProxy::Arrive() {
    FxMgr::PlaySound(FxMgr::SOUND_COIN);
    ClearData();
}

void FxCoinProxy::ClearData() {
    if (tweener) tweener.Kill(false);
    tweener = eng::Tween{};
    canCollect = false;
    ObjectPool::Instance().Recycle(node(), false);
}

// canCollect is false during both the burst and the flight, so a pointer crossing the moving coin
// does not restart its tween.
void FxCoinProxy::OnPointerEnter(eng::PointerEventData&) {
    Collect();
}

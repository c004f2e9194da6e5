#pragma once
// One pooled flying coin: it bursts out of its source in a random direction,
// then flies to its target (the gold counter) and goes back to the pool.

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

class FxCoinProxy : public eng::Component, public eng::IPointerEnterHandler {
    ENG_COMPONENT(FxCoinProxy)

    FxCoinProxy() = default;
    FxCoinProxy(const FxCoinProxy& o) : eng::Component(o), speed(o.speed) {}

    static constexpr const char* ICON_PATH = "imgIcon";
    static constexpr const char* ICON_ATLAS = "UI";

    eng::Handle<eng::Image> imgCoin;
    glm::vec3 spawnPos{0.0f};
    glm::vec3 flyPos{0.0f};
    glm::vec3 targetPos{0.0f};
    eng::Tween tweener;
    bool canCollect = false;
    float speed = 5.0f;  // world units per second

    void SetData(std::string_view iconStr);
    // World positions; the burst is `radius` world units, the coin `size` times its asset.
    void Spawn(const glm::vec3& spawnPos, const glm::vec3& targetPos, float radius, float size);
    void Collect();
    void ClearData();
    void OnPointerEnter(eng::PointerEventData& e) override;

  private:
    void Arrive();
};

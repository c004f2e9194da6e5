#pragma once
// The pooled income label that pops up over the world every few seconds:
// "+<income>" (with a red-orange x2 while double income runs), shown for
// seven seconds and then handed back to the pool.

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

class FlyMoneyProxy : public eng::Component {
    ENG_COMPONENT(FlyMoneyProxy)

    FlyMoneyProxy() = default;
    FlyMoneyProxy(const FlyMoneyProxy& o) : eng::Component(o), showTime(o.showTime) {}

    static constexpr const char* TEXT_PATH = "money/Text";
    static constexpr const char* ANIM_STATE = "money UI";
    static constexpr const char* DOUBLE_MARK = " <color=#FF5D15>x2</color>";
    static constexpr float SCALE_TIME = 0.25f;

    float showTimer = 0.0f;
    float showTime = 7.0f;
    bool isShow = false;
    eng::Handle<eng::Text> txtMoney;
    eng::Handle<eng::Animator> anim;

    void Show(double income);
    void Clear();

  protected:
    void Awake() override;
    void Update() override;

  private:
    eng::Tween scaleTW_;
};

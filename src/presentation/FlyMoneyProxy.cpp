#include "presentation/FlyMoneyProxy.h"

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/ObjectPool.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "world/WorldMgr.h"

void FlyMoneyProxy::Awake() {
    anim = node()->GetComponentInChildren<eng::Animator>(true);
    txtMoney = Util::GetChildControl<eng::Text>(node(), TEXT_PATH);
}

void FlyMoneyProxy::Show(double income) {
    node()->SetLocalScale(glm::vec3(0.0f));
    showTimer = 0.0f;
    if (eng::Animator* a = anim.Get()) {
        a->Rebind();
        a->Play(ANIM_STATE, 0, 0.0f);
    }
    isShow = true;
    std::string text = "+" + ToolMgr::Instance().ACNum(income);
    if (WorldMgr::Instance().DoubleIncomeOpen()) text += DOUBLE_MARK;
    if (eng::Text* t = txtMoney.Get()) t->SetText(std::move(text));
    if (scaleTW_) scaleTW_.Kill(false);
    scaleTW_ = eng::DOScale(node(), 1.0f, SCALE_TIME);
    scaleTW_.SetPresentationOnly();
}

void FlyMoneyProxy::Update() {
    if (!isShow) return;
    showTimer += eng::Time::deltaTime();
    if (showTimer >= showTime) {
        showTimer = 0.0f;
        Clear();
    }
}

void FlyMoneyProxy::Clear() {
    // With isShow off, Update returns early and does not recycle the node a second time.
    isShow = false;
    if (scaleTW_) scaleTW_.Kill(false);
    scaleTW_ = eng::Tween{};
    ObjectPool::Instance().Recycle(node(), true);
}

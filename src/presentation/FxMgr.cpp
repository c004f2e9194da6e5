#include "presentation/FxMgr.h"

#include <glm/vec3.hpp>

#include "core/ToolMgr.h"
#include "data/ObjectPool.h"
#include "data/SoundMgr.h"
#include "economy/BoostMgr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "world/FxType.h"

namespace {
// Back to the pool after the effect's life, unless something destroyed it
// meanwhile. Only what is drawn waits for it.
void RecycleLater(eng::Node* go) {
    ToolMgr::DelayCallBack(
        [h = eng::Handle<eng::Node>(go)] {
            if (eng::Node* n = h.Get()) ObjectPool::Instance().Recycle(n, false);
        },
        FxMgr::FX_LIFE_TIME, eng::RoutineUse::Presentation);
}
}  // namespace

void FxMgr::InitMsg() {
    // Dropping the old connections first keeps a second Init from running a handler twice per
    // message.
    msgs_.Clear();
    msgs_.Add<&FxMgr::OnFxPlay>(SendType::FxPlay, this);
    msgs_.Add<&FxMgr::OnFlyText>(SendType::FlyText, this);
    msgs_.Add<&FxMgr::OnTaskUnlocked>(SendType::AddExtraTaskView, this);
    msgs_.Add<&FxMgr::OnShowFlyEffect>(SendType::ShowFlyEffect, this);
    msgs_.Add<&FxMgr::OnRewardStarted>(SendType::OpenDoubleIncome, this);
    msgs_.Add<&FxMgr::OnRewardStarted>(SendType::OpenBoost, this);
}

void FxMgr::OnFxPlay(ObjArray& objs) {
    const FxType type = Arg<FxType>(objs, 0);
    const glm::vec3 pos = Arg<glm::vec3>(objs, 1);
    // An unlock in frame 120 stores 120, so a purchase effect in that frame skips the smaller
    // sound. This works when the unlock message comes first. The sound precedes the pool request,
    // so it is heard even if no effect node is available.
    if (levelUpFrame_ != eng::Time::frameCount()) PlaySound(SOUND_UPGRADE);
    switch (type) {
        case FxType::Upgrade: {
            eng::Node* go = ObjectPool::Instance().Get(FX_FOLDER, FX_LEVEL_UP, false);
            if (!go) return;
            go->SetPosition(pos);
            for (eng::ParticleSystem* fx : go->GetComponentsInChildren<eng::ParticleSystem>())
                fx->Play();
            RecycleLater(go);
            break;
        }
    }
}

void FxMgr::OnFlyText(ObjArray& objs) {
    const double amount = Arg<double>(objs, 0);
    const glm::vec3 pos = Arg<glm::vec3>(objs, 1);
    std::string text = "+" + ToolMgr::Instance().ACNum(amount);
    // The comparison is exact: a total multiplier of 2 adds the mark, while 1.5 or 4 adds none.
    if (BoostMgr::Instance().GetTotalMul() == 2.0f) text += " X2";
    eng::Node* go = ObjectPool::Instance().Get(FX_FOLDER, FX_COIN_COUNT, false);
    if (!go) return;
    go->SetPosition(pos);
    eng::Node* label = go->Find(FX_COIN_COUNT_TEXT);
    // If the label or its text is absent, the amount goes unwritten but the node is still recycled
    // below.
    if (auto* t = label ? label->GetComponent<eng::Text>() : nullptr) t->SetText(text);
    // The rise plays from its start each time the label comes out of the pool.
    if (auto* anim = go->GetComponentInChildren<eng::Animator>())
        if (anim->HasState(FX_COIN_COUNT_STATE)) anim->Play(FX_COIN_COUNT_STATE, 0, 0.0f);
    RecycleLater(go);
}

void FxMgr::OnTaskUnlocked(ObjArray&) {
    levelUpFrame_ = eng::Time::frameCount();
    PlaySound(SOUND_LEVEL_UP);
}

void FxMgr::OnShowFlyEffect(ObjArray&) {
    PlaySound(SOUND_REWARD);
}

void FxMgr::OnRewardStarted(ObjArray& objs) {
    // Two messages share this handler, and a false first argument plays nothing.
    if (Arg<bool>(objs, 0)) PlaySound(SOUND_REWARD);
}

void FxMgr::PlaySound(std::string_view name) {
    // Only where the start-up object brought its player: tools and widget
    // tests press buttons without a game around them.
    eng::Engine* engine = eng::Engine::TryGet();
    if (!engine) return;
    // The scene search runs just while no instance exists yet. If it finds no SoundMgr either, the
    // call ends here, before Instance() is reached.
    if (!SoundMgr::HasInstance() && !engine->scenes().FindFirstObjectOfType<SoundMgr>()) return;
    SoundMgr::Instance().PlaySound(name);
}

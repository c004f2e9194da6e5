#include "presentation/FxMgr.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/ToolMgr.h"
#include "data/LocalAssetMgr.h"
#include "data/SoundMgr.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game_windows/OfflineWindow.h"
#include "presentation/AnimText.h"
#include "presentation/ClickEffectProxy.h"
#include "support/HudFixture.h"
#include "window_framework/WindowMgr.h"
#include "world/FxType.h"

namespace {

class Fx : public HudGame {
  protected:
    void SetUp() override {
        HudGame::SetUp();
        Boot();
    }
    static eng::Node* PoolRoot() { return ObjectPool::Instance().PoolTrans(); }
    static bool Played(const std::string& sound) {
        return SoundMgr::Instance().playRecord.count(sound) > 0;
    }
    eng::InputDriver input{[this] { Frames(1); }};
};

TEST_F(Fx, AnUpgradePlaysThePooledBurstAtTheSceneAndTheSound) {
    const glm::vec3 at(1.0f, 2.0f, 3.0f);
    Post(SendType::FxPlay, {FxType::Upgrade, at});
    auto out = Pooled(PoolRoot(), "LevelUp", true);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_LT(glm::distance(out[0]->position(), at), 1e-4f);
    auto systems = out[0]->GetComponentsInChildren<eng::ParticleSystem>();
    ASSERT_FALSE(systems.empty());
    for (auto* ps : systems) EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(Played(std::string(FxMgr::SOUND_UPGRADE)));

    Step(1.9);
    EXPECT_TRUE(out[0]->activeSelf());
    Step(0.2);
    EXPECT_FALSE(out[0]->activeSelf());
    EXPECT_EQ(Idle("LevelUp"), 1u);
    // The next upgrade replays the same object.
    Post(SendType::FxPlay, {FxType::Upgrade, glm::vec3(0.0f)});
    EXPECT_EQ(Pooled(PoolRoot(), "LevelUp", true), out);
}

TEST_F(Fx, BuyingAFirstLevelSoundsLikeALevelUp) {
    BuyFirstTask();
    EXPECT_TRUE(Played(std::string(FxMgr::SOUND_LEVEL_UP)));
    EXPECT_FALSE(Played(std::string(FxMgr::SOUND_UPGRADE)));
    EXPECT_EQ(Pooled(PoolRoot(), "LevelUp", true).size(), 1u);
}

TEST_F(Fx, AFloatingAmountShowsItsTextAndGoesBack) {
    Post(SendType::FlyText, {1500.0, glm::vec3(0, 1, 0)});
    auto out = Pooled(PoolRoot(), "coinCount", true);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->Find("Text (TMP)")->GetComponent<eng::Text>()->text(),
              "+" + ToolMgr::Instance().ACNum(1500.0));
    Step(2.1);
    EXPECT_FALSE(out[0]->activeSelf());
}

TEST_F(Fx, RewardsAndCoinsHaveTheirSounds) {
    for (const char* s : {"upgrade", "levelup", "reward", "coin", "click"})
        EXPECT_NE(LocalAssetMgr::Instance().Load_Music(s), nullptr) << s;
    Post(SendType::OpenBoost, {false});
    EXPECT_FALSE(Played(std::string(FxMgr::SOUND_REWARD)));
    Post(SendType::OpenDoubleIncome, {true});
    EXPECT_TRUE(Played(std::string(FxMgr::SOUND_REWARD)));
    Post(SendType::ShowFlyEffect, {0, glm::vec3(0, 0, 100), 1});
    Step(2.0);
    EXPECT_TRUE(Played(std::string(FxMgr::SOUND_COIN)));
}

// A button squashes by a tenth in 0.1 s while pressed and springs back when
// let go, from wherever it got to.
TEST_F(Fx, AButtonSquashesOnPressAndRestores) {
    // A button that does nothing when clicked, on the HUD.
    eng::Node* button = eng::InputDriver::FindByPath(kMainPath)->Find("Root")->AddChild("Squash");
    button->SetLayer(5);
    button->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 100});
    button->AddComponent<eng::Image>();
    button->AddComponent<eng::Button>();
    ASSERT_NE(button->GetComponent<ClickEffectProxy>(), nullptr);
    const std::string path = std::string(kMainPath) + "/Root/Squash";

    ASSERT_TRUE(input.PressNode(path));
    EXPECT_TRUE(Played(std::string(FxMgr::SOUND_CLICK)));
    Step(0.12);
    EXPECT_NEAR(button->localScale().x, 0.9f, 1e-4f);
    EXPECT_NEAR(button->localScale().y, 0.9f, 1e-4f);
    ASSERT_TRUE(input.ReleaseNode(path));
    Step(0.12);
    EXPECT_NEAR(button->localScale().x, 1.0f, 1e-4f);

    // Let go half-way: it turns back from the scale it reached.
    input.PressNode(path);
    Step(0.05);
    const float mid = button->localScale().x;
    EXPECT_GT(mid, 0.9f);
    EXPECT_LT(mid, 1.0f);
    input.ReleaseNode(path);
    Frames(1);
    EXPECT_GT(button->localScale().x, mid);
    Step(0.12);
    EXPECT_NEAR(button->localScale().x, 1.0f, 1e-4f);

    // Pressed when its window closes: it is back to its size when shown again.
    input.PressNode(path);
    Step(0.12);
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_NEAR(button->localScale().x, 1.0f, 1e-4f);
    input.ReleaseNode(path);
}

TEST_F(Fx, EveryButtonOfEveryWindowGetsTheSquashWithoutMovingIt) {
    // Windows made before and after the HUD: the notice, the offline offer, the advert.
    for (const char* w : {"OfflineWindow", "AdvertisementWindow", "KestovMsgTipWindow"})
        ASSERT_NE(WindowMgr::Instance().GetWindow(w), nullptr) << w;
    int buttons = 0;
    for (eng::Scene* s : {&engine().scenes().persistent(), &engine().scenes().active()})
        for (auto& r : s->roots())
            for (eng::Button* b : r->GetComponentsInChildren<eng::Button>(true)) {
                if (!b->awoken()) continue;  // pooled spares get theirs when first shown
                ++buttons;
                EXPECT_NE(b->node()->GetComponent<ClickEffectProxy>(), nullptr)
                    << b->node()->name();
            }
    EXPECT_GE(buttons, 5);
    // A window made hidden and then placed on its layer keeps its corners: the
    // advert's close button sits at the top right.
    eng::Node* close =
        WindowMgr::Instance().GetWindow("AdvertisementWindow")->node()->Find("Root/btnClose");
    const eng::Rect r = close->GetComponent<eng::RectTransform>()->canvasRect();
    EXPECT_NEAR(r.max().x, 375.0f - 30.0f, 0.5f);
    EXPECT_NEAR(r.max().y, eng::UiSystem::Get().canvasSize().y / 2 - 30.0f, 0.5f);
}

struct CountCase {
    const char* name;
    int from, to;
    bool counts;  // false: shown at once
};

TEST_F(Fx, CountingTextShowsSmallChangesAtOnceAndCountsBigOnes) {
    eng::Node* n = engine().scenes().active().CreateRoot("count");
    auto* text = n->AddComponent<AnimText>();
    text->SetHeadStr("x");
    const CountCase cases[] = {
        {"small step", 100, 102, false},
        {"small step down", 100, 97, false},
        {"big step", 100, 150, true},
        {"big step down", 150, 20, true},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        text->skipAnim = true;
        text->SetTarget(c.from);
        ASSERT_EQ(text->text(), "x" + std::to_string(c.from));
        text->SetTarget(c.to);
        if (!c.counts) {
            EXPECT_EQ(text->text(), "x" + std::to_string(c.to));
            continue;
        }
        Step(0.25);
        EXPECT_NE(text->curValue, c.from);
        EXPECT_NE(text->curValue, c.to);
        EXPECT_EQ(text->text(), "x" + std::to_string(text->curValue));
        Step(0.3);
        EXPECT_EQ(text->text(), "x" + std::to_string(c.to));
    }
    // A new target mid-count counts on from the value shown.
    text->SetTarget(1000);
    Step(0.25);
    const int shown = text->curValue;
    text->SetTarget(2000);
    EXPECT_EQ(text->lastValue, shown);
    // Hidden and shown again: the next change, however big, shows at once.
    n->SetActive(false);
    n->SetActive(true);
    text->SetTarget(5);
    EXPECT_EQ(text->text(), "x5");
}

}  // namespace

#pragma once
// The flying bonus of the HUD ("Root/FlyReward"): flies in from the right
// when the boost manager asks for it, drifts from side to side in front of
// the world for half a minute and flies off again unless it is tapped. A tap
// opens the offer dialog with what the bonus carries.

#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "core/Send.h"
#include "engine/scene/Node.h"
#include "engine/time/PeriodicTimer.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game_windows/FlyRewardType.h"

class FlyRewardProxy {
  public:
    static constexpr float ANIM_TIME = 4.0f;
    static constexpr float WAIT_TIME = 3.0f;
    static constexpr float Z_POS = 99.0f;
    static constexpr float REWARD_DISAPPEAR_TIME = 30.0f;
    // Seconds of the entry and exit flights, and between two drifts.
    static constexpr float ENTRY_TIME = 2.0f;
    static constexpr float EXIT_TIME = 2.0f;
    static constexpr float DRIFT_EVERY = ANIM_TIME + WAIT_TIME;
    static constexpr int PATH_POINTS = 5;

    explicit FlyRewardProxy(eng::Node* itemGO);
    ~FlyRewardProxy();
    FlyRewardProxy(const FlyRewardProxy&) = delete;
    FlyRewardProxy& operator=(const FlyRewardProxy&) = delete;

    eng::Handle<eng::Node> ItemGO;
    eng::Handle<eng::Node> Trans;  // the same node: positions are world positions
    int dir = 1;
    float startTime = 0.0f;
    eng::Handle<eng::Button> btnReward;
    glm::vec3 spawnPos{4.0f, 0.0f, Z_POS};
    glm::vec3 repePos{2.0f, 3.0f, Z_POS};
    glm::vec3 offsetPos{0.0f, -1.0f, 0.0f};
    eng::Tween moveTW;
    eng::Tween repeTW;
    bool isRecycle = false;
    eng::RoutineHandle coDelay;
    double reward = 0.0;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    std::vector<eng::Handle<eng::Node>> rewardModelList;
    std::vector<glm::vec3> posList{{2.0f, 3.0f, Z_POS}, {0.0f, 0.0f, 100.0f}, {2.0f, -3.0f, Z_POS}};

    // The HUD opened / closed.
    void OnOpen();
    void OnClose();
    // The HUD's frame step.
    void Update();
    void OnRewardClick();

    void Show();
    void Hide();
    void Reset();
    void RepeMove();
    void RecycleMove();
    void RandomPos();
    void StopAnim();
    void Recycle();

    static std::vector<glm::vec3> GetMovePath(glm::vec3 StartVec, glm::vec3 EndVec, int number);
    // The same into `out` (its size is the number of points): a drift allocates nothing.
    static void GetMovePath(glm::vec3 StartVec, glm::vec3 EndVec, std::span<glm::vec3> out);
    static float GetRamdomLength(int i);
    // The model of each offer kind, by name.
    static const char* ModelName(FlyRewardType type);

    bool shown() const;

  private:
    // REWARD_DISAPPEAR_TIME after startTime.
    eng::GameTimeMark disappear_;
    void OnShowFlyReward(ObjArray& objs);
    void ActivateModel(FlyRewardType type);
    eng::Node* node() const { return ItemGO.Get(); }

    // Index in [0, n) from the bonus's own draws.
    int Draw(int n);

    MsgConnections msgs_;
    // Its own draws, seeded from the game's when the HUD is made: a seeded run
    // offers the same bonuses whatever else drew in between (frame timing).
    std::mt19937 rng_;
    // The pending drift outlives nothing: it checks this token before moving.
    std::shared_ptr<FlyRewardProxy*> self_ = std::make_shared<FlyRewardProxy*>(this);
};

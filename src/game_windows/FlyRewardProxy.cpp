#include "game_windows/FlyRewardProxy.h"

#include <array>
#include <span>
#include <string>

#include "core/CoDelegator.h"
#include "core/Random.h"
#include "economy/BoostMgr.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "game_windows/FlyRewardWindow.h"
#include "world/WorldMgr.h"

namespace {

// Waits out the drift's rest, then drifts again while the bonus is alive.
eng::Routine DriftLater(std::weak_ptr<FlyRewardProxy*> self, float seconds) {
    co_await eng::WaitSeconds{seconds};
    // The weak token is locked only after the wait, so a proxy destroyed meanwhile is neither kept
    // alive nor touched.
    if (auto alive = self.lock()) (*alive)->RepeMove();
}

}  // namespace

// The proxy's own generator is seeded with one number from the shared engine; kinds and target
// points are then drawn from it.
FlyRewardProxy::FlyRewardProxy(eng::Node* itemGO)
    : ItemGO(itemGO), Trans(itemGO), rng_(Random::Engine()()) {
    if (!itemGO) {
        eng::Log::Error("FlyRewardProxy: the HUD has no flying reward node");
        return;
    }
    itemGO->SetActive(false);
    if (eng::Node* button = itemGO->Find("Button")) {
        btnReward = button->GetComponent<eng::Button>();
        // The children of "fly" are the bonus models; ActivateModel later tells them apart by
        // name.
        if (eng::Node* fly = button->Find("fly"))
            for (auto& child : fly->children())
                if (child->IsAlive()) rewardModelList.emplace_back(child.get());
    }
    // Spawn point, current target and all candidate targets get the same shift, so their layout
    // relative to each other is kept.
    spawnPos += offsetPos;
    repePos += offsetPos;
    for (glm::vec3& p : posList) p += offsetPos;
}

FlyRewardProxy::~FlyRewardProxy() {
    // Tweens die with the node; the pending drift reads the token and stays put.
    if (moveTW) moveTW.Kill(false);
    // The completion callbacks capture this, so no flight may outlive the proxy.
    if (repeTW) repeTW.Kill(false);
}

bool FlyRewardProxy::shown() const {
    eng::Node* n = node();
    return n && n->activeSelf();
}

const char* FlyRewardProxy::ModelName(FlyRewardType type) {
    switch (type) {
        case FlyRewardType::Coin:
            return "Bonus_3";
        case FlyRewardType::Boost:
            return "Bonus_2";
        case FlyRewardType::AutoCollect:
            return "Bonus_1";
        case FlyRewardType::DoubleIncome:
            break;
    }
    // An empty name matches no named model, so a kind without a model shows none.
    return "";
}

void FlyRewardProxy::OnOpen() {
    if (eng::Node* n = node()) n->SetActive(false);
    // Opening twice must not leave two connections, or one message would start the show twice.
    msgs_.Clear();
    msgs_.Add<&FlyRewardProxy::OnShowFlyReward>(SendType::ShowFlyReward, this);
}

void FlyRewardProxy::OnClose() {
    if (eng::Node* n = node()) n->SetActive(false);
    msgs_.Clear();
}

void FlyRewardProxy::OnShowFlyReward(ObjArray&) {
    Show();
}

void FlyRewardProxy::Update() {
    eng::Node* n = node();
    if (!n) return;
    if (!n->activeSelf() && BoostMgr::Instance().IsShowFly()) {
        // Back from a closed HUD in mid-flight: the flight goes on where it is.
        if (moveTW && repeTW)
            n->SetActive(true);
        else
            Show();
    }
    // isRecycle lets the exit start once per showing; without it every later frame would restart
    // the flight. Reset clears it.
    if (n->activeSelf() && !isRecycle && disappear_.Passed()) {
        isRecycle = true;
        StopAnim();
        RecycleMove();
    }
}

void FlyRewardProxy::Show() {
    eng::Node* n = node();
    if (!n) return;
    const double gold = WorldMgr::Instance().FlyGold();
    if (gold <= 0) return;  // a gym that earns nothing has nothing to offer
    Reset();
    const std::array kinds{FlyRewardType::Coin, FlyRewardType::Boost};
    // One speed-up at a time: the boost is last, so the draw leaves it out.
    const int offered = WorldMgr::Instance().BoostOpen() ? 1 : 2;
    // One kind on offer always gives index 0, the coin; with two, coin and boost are equally
    // likely.
    curRewardType = kinds[static_cast<size_t>(Draw(offered))];
    if (curRewardType == FlyRewardType::Coin) reward = gold;
    ActivateModel(curRewardType);
    // Activated last, so the node first appears at its spawn point with the right model on.
    n->SetActive(true);
}

void FlyRewardProxy::ActivateModel(FlyRewardType type) {
    const std::string name = ModelName(type);
    for (auto& h : rewardModelList)
        if (eng::Node* m = h.Get()) m->SetActive(m->name() == name);
}

void FlyRewardProxy::Reset() {
    eng::Node* n = node();
    if (!n) return;
    RandomPos();
    isRecycle = false;
    n->SetPosition(spawnPos);
    startTime = eng::Time::time();
    disappear_.Set(startTime, REWARD_DISAPPEAR_TIME);
    dir = 1;
    if (moveTW) moveTW.Kill(false);
    moveTW = eng::DOMove(n, repePos, ENTRY_TIME)
                 .SetEase(eng::Ease::InOutQuad)
                 .SetPresentationOnly()
                 .OnComplete([this] {
                     RepeMove();
                     moveTW = {};
                 });
}

void FlyRewardProxy::RandomPos() {
    // With a single point equal to the current target, the loop below would never find another one
    // and would not end.
    if (posList.size() < 2) return;
    glm::vec3 next = repePos;
    while (next == repePos) next = posList[Draw(static_cast<int>(posList.size()))];
    repePos = next;
}

void FlyRewardProxy::RepeMove() {
    eng::Node* n = node();
    if (!n) return;
    RandomPos();
    dir = -dir;
    std::array<glm::vec3, PATH_POINTS> path;
    GetMovePath(n->position(), {repePos.x * static_cast<float>(dir), repePos.y, repePos.z}, path);
    if (repeTW) repeTW.Kill(false);
    // Drifting only moves what is drawn; the life and the exit stay on game time.
    repeTW = eng::DOPath(n, std::span<const glm::vec3>(path), ANIM_TIME)
                 .SetEase(eng::Ease::InOutQuad)
                 .SetPresentationOnly()
                 .OnComplete([this] { repeTW = {}; });
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay =
        CoDelegator::Coroutine(DriftLater(self_, DRIFT_EVERY), {}, eng::RoutineUse::Presentation);
}

void FlyRewardProxy::RecycleMove() {
    eng::Node* n = node();
    if (!n) return;
    std::array<glm::vec3, PATH_POINTS> path;
    // The exit uses the sign of the last drift: after a mirrored one the node leaves through the
    // mirrored spawn point.
    GetMovePath(n->position(), {spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z},
                path);
    if (repeTW) repeTW.Kill(false);
    repeTW = eng::DOPath(n, std::span<const glm::vec3>(path), EXIT_TIME)
                 .SetEase(eng::Ease::InOutQuad)
                 .OnComplete([this] {
                     Hide();
                     repeTW = {};
                 });
}

void FlyRewardProxy::StopAnim() {
    if (moveTW) moveTW.Kill(false);
    if (repeTW) repeTW.Kill(false);
    moveTW = {};
    repeTW = {};
    // A drift still waiting would call RepeMove, which kills repeTW and with it the exit flight,
    // and the bonus would stay on screen.
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = {};
}

void FlyRewardProxy::Recycle() {
    StopAnim();
    RecycleMove();
}

void FlyRewardProxy::Hide() {
    Send::SendMsg(SendType::HideFlyReward);
    StopAnim();
    if (eng::Node* n = node()) n->SetActive(false);
}

void FlyRewardProxy::OnRewardClick() {
    // Hide leaves curRewardType and reward alone, so both still describe the tapped bonus when the
    // window opens.
    Hide();
    if (FlyRewardWindow* w = FlyRewardWindow::Instance())
        w->OpenWindow(curRewardType, reward);
    else
        eng::Log::Error("FlyRewardProxy: no offer window to open");
}

std::vector<glm::vec3> FlyRewardProxy::GetMovePath(glm::vec3 StartVec, glm::vec3 EndVec,
                                                   int number) {
    // A count of zero or less gives an empty path; a negative one would otherwise turn into a huge
    // vector size.
    if (number <= 0) return {};
    std::vector<glm::vec3> out(static_cast<size_t>(number));
    GetMovePath(StartVec, EndVec, std::span<glm::vec3>(out));
    return out;
}

void FlyRewardProxy::GetMovePath(glm::vec3 StartVec, glm::vec3 EndVec, std::span<glm::vec3> out) {
    if (out.empty()) return;
    const int number = static_cast<int>(out.size());
    // The path starts 20 percent above the given height: a y of 1.5 becomes 1.8.
    out[0] = {StartVec.x, StartVec.y * 1.2f, StartVec.z};
    // With x going from 0 to 10 over 5 points, the step is 2 and the points are 0, 2, 4, 6 and 10;
    // the last leg is the longest.
    const float stepX = (EndVec.x - StartVec.x) / static_cast<float>(number);
    // Heights are offset from the start height and not from the previous point, so the bobbing
    // does not add up along the way.
    for (int i = 1; i < number; ++i)
        out[i] = {out[i - 1].x + stepX, StartVec.y * 1.2f + GetRamdomLength(i), Z_POS};
    // Replaces the last computed point so the flight ends exactly on target; a path of one point
    // is just the target.
    out.back() = EndVec;
}

int FlyRewardProxy::Draw(int n) {
    // The distribution includes both bounds, hence n - 1. Small n is handled apart because an
    // upper bound below the lower one is not allowed.
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

float FlyRewardProxy::GetRamdomLength(int i) {
    // Odd points rise and even points sink by 0.05 to 0.15, which makes the path a wave.
    return i % 2 == 1 ? Random::Range(0.05f, 0.15f) : Random::Range(-0.15f, -0.05f);
}

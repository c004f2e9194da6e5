/*
 * Rebuilds the item slots and one timer per boost type, then drives them: Update ticks the timers
 * each frame and asks for the flying reward when its own timer fires. Timers call back into
 * SetTotalMul when time is added or runs out, and a save message stamps the current time into each
 * timer.
 */
#include "economy/BoostMgr.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "data/RefBoost.h"

void BoostMgr::Init() {
    InitList();
    // A timer restored as still running only sets inUse while it is built, so the total has to be
    // summed once here.
    SetTotalMul();
    InitMsg();
}

void BoostMgr::InitList() {
    infoList.clear();
    timerList.clear();
    for (const auto& [index, row] : RefBoost::cacheMap) infoList.emplace_back(*row);
    // Reserved up front: a timer's construction may already ask for the total.
    timerList.reserve(kBoostTypeCount);
    for (BoostType t : AllBoostTypes()) timerList.emplace_back(t);
}

void BoostMgr::InitMsg() {
    msgs_.Add<&BoostMgr::OnSaveGame>(SendType::SaveGame, this);
    msgs_.Add<&BoostMgr::OnHideFlyReward>(SendType::HideFlyReward, this);
}

void BoostMgr::ClearMsg() {
    msgs_.Clear();
}

void BoostMgr::Update() {
    // Reads the clock every frame: if it is set back while playing, the
    // clock mark loses no more than a frame.
    TimeMgr::SeenNow();
    for (BoostTimer& timer : timerList) timer.Update();
    UpdateFlyTime();
}

void BoostMgr::UpdateFlyTime() {
    // While a reward is on screen the first test keeps the timer from being ticked at all.
    if (isShowFly_ || curShowFlyTime.Tick() == 0) return;
    isShowFly_ = true;
    Send::SendMsg(SendType::ShowFlyReward);
}

void BoostMgr::OnHideFlyReward(ObjArray&) {
    isShowFly_ = false;
}

void BoostMgr::OnSaveGame(ObjArray&) {
    for (BoostTimer& timer : timerList) timer.QuitGame();
}

void BoostMgr::AddBoost(int index, bool use, bool showTip) {
    BoostInfo* info = GetInfo(index);
    if (!info) return;
    info->Add(showTip);
    // The item is added before it is spent, so the count ends where it began and only the boost
    // time grows.
    if (use) info->Use(1);
}

void BoostMgr::AddTime(BoostType type, std::int64_t time) {
    if (BoostTimer* timer = GetTimer(type)) timer->AddTime(time);
}

BoostTimer* BoostMgr::GetTimer(BoostType type) {
    for (BoostTimer& timer : timerList)
        if (timer.type == type) return &timer;
    return nullptr;
}

BoostInfo* BoostMgr::GetInfo(int index) {
    for (BoostInfo& info : infoList)
        if (info.index() == index) return &info;
    return nullptr;
}

// Running multiples are added, not multiplied: 2 and 5 give 7, and none gives 1. The message goes
// out only when the sum changes.
void BoostMgr::SetTotalMul() {
    float sum = 0.0f;
    for (const BoostTimer& timer : timerList)
        if (timer.inUse) sum += timer.multiple;
    if (sum == 0.0f) sum = 1.0f;
    if (sum != totalMul_) {
        totalMul_ = sum;
        Send::SendMsg(SendType::TotalBoostMulChange);
    }
}

std::optional<std::string> BoostMgr::GetBoostMulDes() const {
    if (TotalMul() > 1.0f) return "x" + Format::Text(TotalMul());
    return std::nullopt;
}

std::vector<std::pair<float, std::int64_t>> BoostMgr::GetUseTimeDic() const {
    std::vector<std::pair<float, std::int64_t>> out;
    for (const BoostTimer& timer : timerList) {
        if (timer.LastTime() == 0) continue;
        // An end of 1000 with a last mark of 400 leaves 600; another timer of the same multiple
        // with 300 left does not add to it.
        const std::int64_t left = timer.TotalTime() - timer.LastTime();
        if (left < 1) continue;
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const auto& e) { return e.first == timer.multiple; });
        if (same == out.end())
            out.emplace_back(timer.multiple, left);
        else
            same->second = std::max(same->second, left);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
}

#include "world/WorldMgr.h"

#include <any>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/ObjectPool.h"
#include "engine/time/Time.h"

namespace {

// Scene and tab indices arrive boxed as int or as UpgradeType.
int IndexArg(const ObjArray& objs, size_t i) {
    if (i >= objs.size()) return -1;
    if (const int* v = std::any_cast<int>(&objs[i])) return *v;
    if (const UpgradeType* t = std::any_cast<UpgradeType>(&objs[i])) return static_cast<int>(*t);
    return -1;
}

bool BoolArg(const ObjArray& objs) {
    if (objs.empty()) return false;
    const bool* v = std::any_cast<bool>(&objs[0]);
    return v && *v;
}

template <auto Method>
BroadcastCallBack Cb(WorldMgr* self) {
    return BroadcastCallBack::Bind<Method>(self);
}

}  // namespace

WorldMgr::~WorldMgr() {
    // The view goes first: it reads the world while it unregisters.
    curWorldView.reset();
    worldInfo.reset();
}

void WorldMgr::InitMsg() {
    Send::RegisterMsg(SendType::SelectScene, Cb<&WorldMgr::OnSelectScene>(this));
    Send::RegisterMsg(SendType::ToNextWorld, Cb<&WorldMgr::OnToNextWorld>(this));
    Send::RegisterMsg(SendType::SelectAction, Cb<&WorldMgr::OnSelectAction>(this));
    Send::RegisterMsg(SendType::SetActionScene, Cb<&WorldMgr::OnSetActionScene>(this));
    Send::RegisterMsg(SendType::SetSelectUpgrade, Cb<&WorldMgr::OnSetSelectUpgrade>(this));
    Send::RegisterMsg(SendType::RefreshSceneLevel, Cb<&WorldMgr::OnRefreshSceneLevel>(this));
    Send::RegisterMsg(SendType::OpenClickSpeedUp, Cb<&WorldMgr::OnOpenClickSpeedUp>(this));
    Send::RegisterMsg(SendType::OpenBoost, Cb<&WorldMgr::OnOpenBoost>(this));
    Send::RegisterMsg(SendType::OpenDoubleIncome, Cb<&WorldMgr::OnOpenDoubleIncome>(this));
    Send::RegisterMsg(SendType::SetPlayerIndex, Cb<&WorldMgr::OnSetPlayerIndex>(this));
}

void WorldMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::SelectScene, Cb<&WorldMgr::OnSelectScene>(this));
    Send::UnregisterMsg(SendType::ToNextWorld, Cb<&WorldMgr::OnToNextWorld>(this));
    Send::UnregisterMsg(SendType::SelectAction, Cb<&WorldMgr::OnSelectAction>(this));
    Send::UnregisterMsg(SendType::SetActionScene, Cb<&WorldMgr::OnSetActionScene>(this));
    Send::UnregisterMsg(SendType::SetSelectUpgrade, Cb<&WorldMgr::OnSetSelectUpgrade>(this));
    Send::UnregisterMsg(SendType::RefreshSceneLevel, Cb<&WorldMgr::OnRefreshSceneLevel>(this));
    Send::UnregisterMsg(SendType::OpenClickSpeedUp, Cb<&WorldMgr::OnOpenClickSpeedUp>(this));
    Send::UnregisterMsg(SendType::OpenBoost, Cb<&WorldMgr::OnOpenBoost>(this));
    Send::UnregisterMsg(SendType::OpenDoubleIncome, Cb<&WorldMgr::OnOpenDoubleIncome>(this));
    Send::UnregisterMsg(SendType::SetPlayerIndex, Cb<&WorldMgr::OnSetPlayerIndex>(this));
}

void WorldMgr::SetLogWorldIndex(int index) {
    logWorldIndex = index;
    LocalSave::SetInt(CUR_SELECT_WORLD, index);
}

void WorldMgr::LoadWorldData() {
    SetLogWorldIndex(LocalSave::GetInt(CUR_SELECT_WORLD, 0));
    // The old view still points into the old world.
    curWorldView.reset();
    worldInfo = std::make_unique<WorldInfo>(logWorldIndex);
    worldInfo->SetData();
    // Counted once the world is whole: views that see the count change
    // rebuild from a finished world.
    ++worldLoadCount_;
}

void WorldMgr::LoadWorld(int worldIndex) {
    // The scene object is the view's; without a view layer there is nothing to show it.
    if (!worldInfo || !viewFactory_) return;
    // The world keeps the position it was authored at.
    eng::Node* worldObject =
        ObjectPool::Instance().Get("World", "World_" + std::to_string(worldIndex), false);
    curWorldView = viewFactory_(worldObject);
    if (curWorldView) curWorldView->SetData(*worldInfo);
}

void WorldMgr::SetSpeedUpMul(float value) {
    speedUpMul = value;
    eng::Time::SetTimeScale(value);
    Send::SendMsg(SendType::TimeScaleChange, ObjArray{value});
}

void WorldMgr::m_Update() {
    if (worldInfo) worldInfo->m_Update();
    if (curWorldView) curWorldView->m_Update();
    UpdateBoost();
    UpdateDoubleIncome();
    UpdateClickBoost();
}

// The reward timers run on real time: the frame's unscaled delta, which is
// the scaled delta divided by the time scale, also in the frame the scale
// changes. A paused game (scale 0) holds them.
void WorldMgr::UpdateBoost() {
    if (!boostOpen_ || eng::Time::timeScale() == 0) return;
    boostTime += eng::Time::unscaledDeltaTime();
    if (boostTime >= MAX_BOOST_TIME) Send::SendMsg(SendType::OpenBoost, ObjArray{false});
    // Whatever else changed the time scale meanwhile is overridden once per
    // game second while the boost runs.
    checkSpeedTime += eng::Time::deltaTime();
    if (checkSpeedTime >= 1.0f) {
        checkSpeedTime = 0.0f;
        RefreshSpeedMul();
    }
}

void WorldMgr::UpdateDoubleIncome() {
    if (!doubleIncomeOpen_ || eng::Time::timeScale() == 0) return;
    doubleIncomeTime += eng::Time::unscaledDeltaTime();
    if (doubleIncomeTime >= MAX_INCOME_TIME)
        Send::SendMsg(SendType::OpenDoubleIncome, ObjArray{false});
}

void WorldMgr::UpdateClickBoost() {
    if (!clickSpeedUpOpen_) return;
    clickSpeedUpTime += eng::Time::deltaTime();
    if (clickSpeedUpTime >= MAX_CLICK_SPEED_UP_TIME) {
        clickSpeedUpOpen_ = false;
        clickSpeedUpTime = 0.0f;
        clickMul = 1.0f;
        SetSpeedUpMul(boostMul);
        Send::SendMsg(SendType::ClickSpeedUpOpen, ObjArray{false});
    }
}

void WorldMgr::OnSelectScene(ObjArray& objs) {
    const int index = IndexArg(objs, 0);
    if (worldInfo && index >= 0) worldInfo->SetCurInSceneIndex(index);
}

void WorldMgr::OnToNextWorld(ObjArray&) {
    if (curWorldView) curWorldView->ClearData();
    curWorldView.reset();
    SetLogWorldIndex(logWorldIndex + 1);
    LoadWorldData();
    LoadWorld(0);
}

void WorldMgr::OnSelectAction(ObjArray& objs) {
    if (objs.empty() || !worldInfo) return;
    if (const std::string* name = std::any_cast<std::string>(&objs[0]))
        worldInfo->SetActionName(*name);
}

void WorldMgr::OnSetActionScene(ObjArray& objs) {
    const int type = IndexArg(objs, 0);
    const int level = IndexArg(objs, 1);
    if (worldInfo && type >= 0 && level >= 0)
        worldInfo->SetActionScene(static_cast<UpgradeType>(type), level);
}

void WorldMgr::OnSetSelectUpgrade(ObjArray& objs) {
    const int tab = IndexArg(objs, 0);
    if (worldInfo && tab >= 0) worldInfo->SetCurSelectIndex(tab);
}

void WorldMgr::OnRefreshSceneLevel(ObjArray& objs) {
    const int type = IndexArg(objs, 0);
    if (worldInfo && type >= 0) worldInfo->RefreshSceneLevel(static_cast<UpgradeType>(type));
}

void WorldMgr::OnOpenClickSpeedUp(ObjArray&) {}

void WorldMgr::OnOpenBoost(ObjArray& objs) {
    const bool open = BoolArg(objs);
    boostTime = 0.0f;
    boostOpen_ = open;
    boostMul = open ? 2.0f : 1.0f;
    SetSpeedUpMul(boostMul * clickMul);
}

void WorldMgr::OnOpenDoubleIncome(ObjArray& objs) {
    doubleIncomeTime = 0.0f;
    doubleIncomeOpen_ = BoolArg(objs);
}

void WorldMgr::OnSetPlayerIndex(ObjArray& objs) {
    const int index = IndexArg(objs, 0);
    if (worldInfo && index >= 0) worldInfo->SetPlayerIndex(index);
}

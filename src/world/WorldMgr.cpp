#include "world/WorldMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/ObjectPool.h"
#include "engine/time/Time.h"

namespace {

// What a missing scene or tab argument reads as: no scene, nothing to do.
constexpr UpgradeType kNoScene = static_cast<UpgradeType>(-1);

}  // namespace

WorldMgr::~WorldMgr() {
    // The view goes first: it reads the world while it unregisters.
    curWorldView.reset();
    worldInfo.reset();
}

void WorldMgr::InitMsg() {
    msgs_.Add<&WorldMgr::OnSelectScene>(SendType::SelectScene, this);
    msgs_.Add<&WorldMgr::OnToNextWorld>(SendType::ToNextWorld, this);
    msgs_.Add<&WorldMgr::OnSelectAction>(SendType::SelectAction, this);
    msgs_.Add<&WorldMgr::OnSetActionScene>(SendType::SetActionScene, this);
    msgs_.Add<&WorldMgr::OnSetSelectUpgrade>(SendType::SetSelectUpgrade, this);
    msgs_.Add<&WorldMgr::OnRefreshSceneLevel>(SendType::RefreshSceneLevel, this);
    msgs_.Add<&WorldMgr::OnOpenClickSpeedUp>(SendType::OpenClickSpeedUp, this);
    msgs_.Add<&WorldMgr::OnOpenBoost>(SendType::OpenBoost, this);
    msgs_.Add<&WorldMgr::OnOpenDoubleIncome>(SendType::OpenDoubleIncome, this);
    msgs_.Add<&WorldMgr::OnSetPlayerIndex>(SendType::SetPlayerIndex, this);
}

void WorldMgr::ClearMsg() {
    msgs_.Clear();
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
    const std::string name = "World_" + std::to_string(worldIndex);
    eng::Node* worldObject = ObjectPool::Instance().Get("World", name, false);
    // One world is made per load: its template would stay beside it, as large,
    // for the whole session.
    ObjectPool::Instance().DropTemplate("World", name);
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

// The reward timers run on real time, held while the game is paused.
void WorldMgr::UpdateBoost() {
    if (!boostOpen_ || eng::Time::timeScale() == 0) return;
    if (boostTime.Tick() > 0) Send::SendMsg(SendType::OpenBoost, ObjArray{false});
    // Whatever else changed the time scale meanwhile is overridden once per
    // game second while the boost runs.
    if (checkSpeedTime.Tick() > 0) RefreshSpeedMul();
}

void WorldMgr::UpdateDoubleIncome() {
    if (!doubleIncomeOpen_ || eng::Time::timeScale() == 0) return;
    if (doubleIncomeTime.Tick() > 0) Send::SendMsg(SendType::OpenDoubleIncome, ObjArray{false});
}

void WorldMgr::UpdateClickBoost() {
    if (!clickSpeedUpOpen_) return;
    if (clickSpeedUpTime.Tick() > 0) {
        clickSpeedUpOpen_ = false;
        clickMul = 1.0f;
        SetSpeedUpMul(boostMul);
        Send::SendMsg(SendType::ClickSpeedUpOpen, ObjArray{false});
    }
}

void WorldMgr::OnSelectScene(ObjArray& objs) {
    const int index = Arg<int>(objs, 0, -1);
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
    if (!worldInfo) return;
    const std::string name = Arg<std::string>(objs, 0);
    if (!name.empty()) worldInfo->SetActionName(name);
}

void WorldMgr::OnSetActionScene(ObjArray& objs) {
    const UpgradeType type = Arg<UpgradeType>(objs, 0, kNoScene);
    const int level = Arg<int>(objs, 1, -1);
    if (worldInfo && type != kNoScene && level >= 0) worldInfo->SetActionScene(type, level);
}

void WorldMgr::OnSetSelectUpgrade(ObjArray& objs) {
    const int tab = Arg<int>(objs, 0, -1);
    if (worldInfo && tab >= 0) worldInfo->SetCurSelectIndex(tab);
}

void WorldMgr::OnRefreshSceneLevel(ObjArray& objs) {
    const UpgradeType type = Arg<UpgradeType>(objs, 0, kNoScene);
    if (worldInfo && type != kNoScene) worldInfo->RefreshSceneLevel(type);
}

void WorldMgr::OnOpenClickSpeedUp(ObjArray&) {}

void WorldMgr::OnOpenBoost(ObjArray& objs) {
    const bool open = Arg<bool>(objs, 0);
    boostTime.Reset();
    boostOpen_ = open;
    boostMul = open ? 2.0f : 1.0f;
    SetSpeedUpMul(boostMul * clickMul);
}

void WorldMgr::OnOpenDoubleIncome(ObjArray& objs) {
    doubleIncomeTime.Reset();
    doubleIncomeOpen_ = Arg<bool>(objs, 0);
}

void WorldMgr::OnSetPlayerIndex(ObjArray& objs) {
    const int index = Arg<int>(objs, 0, -1);
    if (worldInfo && index >= 0) worldInfo->SetPlayerIndex(index);
}

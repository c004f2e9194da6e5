/*
 * Builds one view for each scene node of the world object, pairs those views with the scene infos
 * of a WorldInfo, and shows only the scene the player is in. The constructor fills the view list;
 * SetData then joins the bus and hands each view its data, and from there bus messages drive
 * visibility and camera resets. worldInfo_ is borrowed and stays null until SetData, so the
 * lookups that depend on it return null before then.
 */
#include "world/WorldView.h"

#include "core/Send.h"
#include "engine/log/Log.h"
#include "world/BattleSceneView.h"
#include "world/ExerciseSceneView.h"
#include "world/HomeSceneView.h"
#include "world/RankSceneView.h"
#include "world/WorldInfo.h"

WorldView::WorldView(eng::Node* worldObject) : itemGO_(worldObject) {
    cameraPosRoot = worldObject ? worldObject->Find("CameraPosRoot") : nullptr;
    // A missing camera root is only logged: the world still works, and GetCameraPos returns null.
    if (worldObject && !cameraPosRoot)
        eng::Log::Error("world: " + worldObject->name() + " has no CameraPosRoot");
    InitScene();
}

WorldView::~WorldView() {
    // Dropped without ClearData (a reload): the bus must not call into it, and
    // its world object must not stay behind beside the next one.
    ClearMsg();
    if (eng::Node* item = itemGO_.Get()) eng::Destroy(item);
}

std::unique_ptr<IWorldView> WorldView::Make(eng::Node* worldObject) {
    if (!worldObject) return nullptr;  // the pool has logged what is missing
    return std::make_unique<WorldView>(worldObject);
}

void WorldView::InitScene() {
    sceneViewList.clear();
    eng::Node* item = itemGO_.Get();
    eng::Node* scenes = item ? item->Find("Scene") : nullptr;
    if (!scenes) {
        if (item) eng::Log::Error("world: " + item->name() + " has no Scene");
        return;
    }
    // Children past the fourth get no view; with fewer children the list is shorter, and the other
    // loops follow SceneViewCount.
    const int count = std::min(scenes->childCount(), MAX_SCENE_COUNT);
    for (int i = 0; i < count; ++i) {
        eng::Node* scene = scenes->GetChild(i);
        // The child order in the asset picks the class: the index is read as an UpgradeType, and
        // one without its own case becomes a battle view.
        switch (static_cast<UpgradeType>(i)) {
            case UpgradeType::Home:
                sceneViewList.push_back(std::make_unique<HomeSceneView>(scene));
                break;
            case UpgradeType::Exercise:
                sceneViewList.push_back(std::make_unique<ExerciseSceneView>(scene));
                break;
            case UpgradeType::Rank:
                sceneViewList.push_back(std::make_unique<RankSceneView>(scene));
                break;
            default:
                sceneViewList.push_back(std::make_unique<BattleSceneView>(scene));
                break;
        }
    }
}

void WorldView::SetData(WorldInfo& worldInfo) {
    InitMsg();
    worldInfo_ = &worldInfo;
    // Views and scene infos pair by index; either side may have fewer.
    const int count = std::min(SceneViewCount(), worldInfo.SceneCount());
    for (int i = 0; i < count; ++i) sceneViewList[i]->SetData(*worldInfo.GetSceneInfo(i));
    RefreshSceneActive();
}

void WorldView::InitMsg() {
    // A second SetData must not register the handlers twice, or each message would run them twice.
    if (!msgs_.Empty()) return;
    msgs_.Add<&WorldView::OnResetSceneCenter>(SendType::ResetSceneCenter, this);
    msgs_.Add<&WorldView::OnSelectSceneChange>(SendType::SelectSceneChange, this);
}

void WorldView::ClearMsg() {
    msgs_.Clear();
}

void WorldView::RefreshSceneActive() {
    if (!worldInfo_) return;
    for (int i = 0; i < SceneViewCount(); ++i)
        sceneViewList[i]->Show(i == worldInfo_->CurInSceneIndex);
}

void WorldView::OnSelectSceneChange(ObjArray&) {
    RefreshSceneActive();
}

void WorldView::OnResetSceneCenter(ObjArray&) {
    // The rotation is local, so the centre turns back to its parent's orientation.
    if (eng::Node* center = GetCurSceneCenter()) center->SetLocalEulerAngles(glm::vec3(0.0f));
}

void WorldView::m_Update() {
    for (auto& v : sceneViewList) v->m_Update();
}

void WorldView::ClearData() {
    // Leaves the bus first, so no message reaches a scene view that is already cleared.
    ClearMsg();
    for (auto& v : sceneViewList) v->ClearData();
    if (eng::Node* item = itemGO_.Get()) eng::Destroy(item);
    // With the handle empty, the destructor does not destroy the same node again.
    itemGO_ = nullptr;
}

// Walks root, scene, level: index 1 with level 2 gives the third child of the second scene's
// anchor.
eng::Node* WorldView::GetCameraPos(int index, int sceneLevel) const {
    eng::Node* root = cameraPosRoot.Get();
    eng::Node* scene = root ? root->GetChild(index) : nullptr;
    return scene ? scene->GetChild(sceneLevel) : nullptr;
}

eng::Node* WorldView::GetCurSceneCenter() const {
    if (!worldInfo_) return nullptr;
    eng::Node* pos = GetCameraPos(worldInfo_->CurInSceneIndex, worldInfo_->GetCurSceneLevel());
    return pos ? pos->GetChild(0) : nullptr;
}

BaseSceneView* WorldView::ViewAt(int index) const {
    // The index may have no view: with three views, index 3 gives null instead of reading past the
    // list.
    return index >= 0 && index < SceneViewCount() ? sceneViewList[index].get() : nullptr;
}

BaseSceneView* WorldView::GetSceneView(UpgradeType type) {
    return ViewAt(static_cast<int>(type));
}

BaseSceneView* WorldView::GetCurSceneView() const {
    return worldInfo_ ? ViewAt(worldInfo_->CurInSceneIndex) : nullptr;
}

eng::Node* WorldView::GetCharTran() const {
    BaseSceneView* view = GetCurSceneView();
    return view ? view->GetCharTran() : nullptr;
}

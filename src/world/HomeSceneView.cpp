/*
 * Keeps the home's furniture in step with its tasks. SetScene looks up the level's nodes and then
 * switches the pieces on or off from the lock state of their tasks; later purchases arrive as
 * FurnitureUnlock messages and reveal one piece by name. Both paths find a node by the task's
 * name, so the names in the table and in the level have to agree. The roots are kept as handles
 * and tested for null at each use.
 */
#include "world/HomeSceneView.h"

#include "core/Random.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/TransformHelper.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "world/BaseSceneInfo.h"
#include "world/CameraFocusPort.h"
#include "world/TaskInfo.h"
#include "world/TaskMgr.h"
#include "world/WorldInfo.h"

void HomeSceneView::SetScene() {
    BaseSceneView::SetScene();
    eng::Node* level = SceneGO();
    wanderPointRoot = level ? level->Find("WanderPointRoot") : nullptr;
    furnitureRoot = level ? level->Find("FurnitureRoot") : nullptr;
    if (level && !furnitureRoot)
        eng::Log::Error("world: " + level->Path() + " has no FurnitureRoot");
    InitFurniture();
}

// Takes the tasks from the scene info's world, so the info has to be set before this runs; with no
// root, info or world the furniture stays as the level has it.
void HomeSceneView::InitFurniture() {
    eng::Node* root = furnitureRoot.Get();
    BaseSceneInfo* info = GetBaseSceneInfo();
    WorldInfo* world = info ? info->GetWorldInfo() : nullptr;
    if (!root || !world) return;
    const auto* tasks = world->GetTaskMgr().GetTaskList(UpgradeType::Home);
    if (!tasks) return;
    for (TaskInfo* task : *tasks) {
        eng::Node* piece = root->Find(task->refTask->Name);
        if (!piece) {
            eng::Log::Error("world: no furniture \"" + task->refTask->Name + "\"");
            // A missing node costs its own task alone; the rest of the list is still applied.
            continue;
        }
        piece->SetActive(task->IsUnlock());
    }
}

void HomeSceneView::InitMsg() {
    // A repeated call while connected stops here, so one unlock message does not reach the handler
    // twice.
    if (!msgs_.Empty()) return;
    msgs_.Add<&HomeSceneView::OnFurnitureUnlock>(SendType::FurnitureUnlock, this);
}

void HomeSceneView::ClearMsg() {
    msgs_.Clear();
}

void HomeSceneView::OnFurnitureUnlock(ObjArray& objs) {
    const std::string name = Arg<std::string>(objs, 0);
    if (!name.empty()) ShowFurniture(name);
}

void HomeSceneView::ShowFurniture(const std::string& name) {
    eng::Node* root = furnitureRoot.Get();
    eng::Node* piece = root ? root->Find(name) : nullptr;
    if (!piece) {
        eng::Log::Error("world: no furniture \"" + name + "\"");
        return;
    }
    // The camera gets this callback to run at the end of its flight, so it captures a handle,
    // which can be tested then, and not the raw pointer.
    eng::Handle<eng::Node> h(piece);
    auto reveal = [h] {
        eng::Node* n = h.Get();
        if (!n) return;  // the world went away during the flight
        n->SetActive(true);
        TransformHelper::PuddingEffect(n, glm::vec3(1.0f), glm::vec3(0.0f), 0.3f);
    };
    // With no camera focus registered the piece appears at once, so a purchase still shows.
    if (ICameraFocus* camera = eng::Engine::Get().Find<ICameraFocus>())
        camera->CameraFocusOn(piece->position(), reveal);
    else
        reveal();
}

void HomeSceneView::Show(bool isShow) {
    BaseSceneView::Show(isShow);
    if (isShow && isMove) SetCharacterAnim("IsMove", true);
}

void HomeSceneView::SetWanderTime() {
    wanderTime = Random::Range(3.0f, 6.0f);
}

glm::vec3 HomeSceneView::GetRandomPoint() const {
    eng::Node* root = wanderPointRoot.Get();
    // Without wander points the current target comes back, and ToWanderTarget then leaves
    // targetPos unchanged.
    if (!root || root->childCount() == 0) return targetPos;
    return root->GetChild(ToolMgr::Range(0, root->childCount()))->position();
}

void HomeSceneView::SetMoveState(bool move) {
    isMove = move;
    SetCharacterAnim("IsMove", move);
}

void HomeSceneView::ToWanderTarget() {
    SetMoveState(true);
    targetPos = GetRandomPoint();
}

void HomeSceneView::SetCharacterAnim(const std::string& name, bool value) {
    if (eng::Animator* anim = characterAnim.Get()) anim->SetBool(name, value);
}

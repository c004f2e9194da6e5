/*
 * Binds one scene's model to its objects in the asset and carries out what the model asks of them.
 * SetScene resolves the level object, its character and the character's components into handles;
 * the display methods go through those handles and do nothing when one is empty. It has to run
 * again whenever the model's level changes, since the handles belong to one level.
 */
#include "world/BaseSceneView.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "engine/log/Log.h"
#include "world/BaseSceneInfo.h"
#include "world/FxType.h"

BaseSceneView::BaseSceneView(eng::Node* sceneObject) : itemGO_(sceneObject) {}

void BaseSceneView::SetData(BaseSceneInfo& info) {
    baseSceneInfo_ = &info;
    // The model gets its view first, then the level is resolved, then messages are connected.
    // InitMsg is virtual, so a subclass connects its own handlers here.
    info.SetSceneView(this);
    SetScene();
    InitMsg();
}

int BaseSceneView::LevelChildIndex() const {
    return baseSceneInfo_ ? baseSceneInfo_->SceneLevel() : 0;
}

void BaseSceneView::SetScene() {
    // All handles are dropped before the lookup, so an early return below leaves the view empty
    // instead of still driving the previous level's character.
    sceneGO_ = nullptr;
    characterGO = nullptr;
    characterAnim = nullptr;
    getObject = nullptr;
    cowMoveProxy = nullptr;
    eng::Node* item = itemGO_.Get();
    if (!item) return;
    // A stored level the asset does not have leaves the scene without a level
    // object rather than showing another level's.
    const int level = LevelChildIndex();
    eng::Node* sceneGO = item->GetChild(level);
    if (!sceneGO) {
        eng::Log::Error("world: " + item->name() + " has no level " + std::to_string(level));
        return;
    }
    sceneGO_ = sceneGO;
    eng::Node* character = sceneGO->Find("Character");
    if (!character) {
        eng::Log::Error("world: " + sceneGO->Path() + " has no Character");
        return;
    }
    characterGO = character;
    characterAnim = character->GetComponentInChildren<eng::Animator>(true);
    getObject = character->GetComponent<GetObjectProxy>();
    cowMoveProxy = character->GetComponent<ICowMove>();
}

void BaseSceneView::Show(bool isShow) {
    // Recorded also when the object already has that state (a scene hidden in
    // the asset), so IsShow never claims a hidden scene is shown.
    isShow_ = isShow;
    eng::Node* item = itemGO_.Get();
    if (!item || item->activeSelf() == isShow) return;
    item->SetActive(isShow);
}

void BaseSceneView::SetCharacterAnim(const std::string& name) {
    eng::Animator* anim = characterAnim.Get();
    // Asking for the clip that is already current returns early, so repeated calls do not restart
    // it.
    if (!anim || name == ToolMgr::GetCurAniName(anim)) return;
    anim->Rebind();
    anim->Play(name, 0, 0.0f);
}

void BaseSceneView::SetCharacterPos(eng::Node* pos) {
    eng::Node* character = characterGO.Get();
    if (!character || !pos) return;
    character->SetPosition(pos->position());
    character->SetEulerAngles(pos->eulerAngles());
}

void BaseSceneView::SetPlayer(const std::string& name) {
    // Equipment is switched before StopMove, which ends any walk and starts an action clip.
    ShowTool(name);
    if (ICowMove* move = cowMoveProxy.Get()) move->StopMove();
}

void BaseSceneView::ShowTool(const std::string& name) {
    GetObjectProxy* objects = getObject.Get();
    if (!objects) return;
    // Compares node names, so a name that matches no entry hides the whole list.
    for (auto& h : objects->PlayerList)
        if (eng::Node* n = h.Get()) n->SetActive(n->name() == name);
}

// Replaces the shown set rather than adding to it: a decoration missing from names is hidden.
// Callers therefore pass the full list, and duplicates in it do no harm.
void BaseSceneView::SetItems(const std::vector<std::string>& names) {
    GetObjectProxy* objects = getObject.Get();
    if (!objects) return;
    for (auto& h : objects->ItemList)
        if (eng::Node* n = h.Get())
            n->SetActive(std::find(names.begin(), names.end(), n->name()) != names.end());
}

// Character and Role0 are shown in turn: true shows Character and hides Role0, false the reverse.
// A level without Role0 is left as it is, Character included.
void BaseSceneView::SetInitExercise(bool isActive) {
    eng::Node* sceneGO = sceneGO_.Get();
    eng::Node* role0 = sceneGO ? sceneGO->Find("Role0") : nullptr;
    if (!role0) return;
    if (eng::Node* character = characterGO.Get()) character->SetActive(isActive);
    role0->SetActive(!isActive);
}

void BaseSceneView::PlayUpgradeFx() {
    GetObjectProxy* objects = getObject.Get();
    if (!objects) return;
    // The character's own effect is preferred; the message is the fallback for one that has none
    // assigned.
    if (eng::ParticleSystem* fx = objects->upgradeFx.Get()) {
        fx->Play();
        return;
    }
    // The effect manager plays a pooled burst there.
    Send::SendMsg(SendType::FxPlay, ObjArray{FxType::Upgrade, objects->node()->position()});
}

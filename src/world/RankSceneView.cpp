/*
 * Collects the stage's character stands when built and starts the saved action once scene data
 * arrives. A stand's index is its child order under M3_0/CharacterPos, and that index is what
 * RankSceneInfo saves, so reordering the children changes where a saved character stands.
 */
#include "world/RankSceneView.h"

#include "engine/log/Log.h"
#include "world/RankSceneInfo.h"

RankSceneView::RankSceneView(eng::Node* sceneObject) : BaseSceneView(sceneObject) {
    eng::Node* stands = sceneObject ? sceneObject->Find("M3_0/CharacterPos") : nullptr;
    if (!stands) {
        if (sceneObject)
            eng::Log::Error("world: " + sceneObject->Path() + " has no M3_0/CharacterPos");
        return;
    }
    for (const auto& child : stands->children()) characterPos.emplace_back(child.get());
}

void RankSceneView::SetData(BaseSceneInfo& info) {
    BaseSceneView::SetData(info);
    // Runs after the base call, as InitAction leaves the animation and tool alone while the info
    // has no view.
    if (auto* rank = dynamic_cast<RankSceneInfo*>(&info)) rank->InitAction();
}

eng::Node* RankSceneView::GetCharacterPos(int index) {
    if (index < 0 || index >= CharacterPosCount()) return nullptr;
    return characterPos[index].Get();
}

#pragma once
// The home: its furniture, one object per home task, shown once bought. A
// new piece appears when the camera has flown to it.

#include <glm/glm.hpp>
#include <string>

#include "core/Send.h"
#include "world/BaseSceneView.h"

class HomeSceneView : public BaseSceneView {
  public:
    using BaseSceneView::BaseSceneView;

    void SetScene() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Show(bool isShow) override;

    void InitFurniture();
    void OnFurnitureUnlock(ObjArray& objs);
    void ShowFurniture(const std::string& name);

    // Wandering; nothing in the game starts it, so the home cow stands still.
    void SetWanderTime();
    glm::vec3 GetRandomPoint() const;
    void SetMoveState(bool isMove);
    void ToWanderTarget();
    void SetCharacterAnim(const std::string& name, bool value);
    using BaseSceneView::SetCharacterAnim;

    eng::Node* FurnitureRoot() const { return furnitureRoot.Get(); }
    eng::Node* WanderPointRoot() const { return wanderPointRoot.Get(); }

    float wanderTimer = 0.0f;
    float wanderTime = 3.0f;
    float speed = 0.7f;
    glm::vec3 targetPos{0.0f};
    bool isMove = false;

  private:
    eng::Handle<eng::Node> wanderPointRoot;
    eng::Handle<eng::Node> furnitureRoot;
    MsgConnections msgs_;
};

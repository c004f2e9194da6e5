#pragma once
// One scene of the world object: finds the current level's objects, shows
// the character's equipment, decorations and action, places it, and plays
// the upgrade effect. The scene's model drives it (ISceneView).

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "world/CowMovePort.h"
#include "world/SceneViewPort.h"
#include "world/WorldComponents.h"

class BaseSceneInfo;

class BaseSceneView : public ISceneView {
  public:
    explicit BaseSceneView(eng::Node* sceneObject);
    ~BaseSceneView() override = default;
    BaseSceneView(const BaseSceneView&) = delete;
    BaseSceneView& operator=(const BaseSceneView&) = delete;

    virtual void SetData(BaseSceneInfo& info);
    virtual void ClearData() { ClearMsg(); }
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    void SetScene() override;
    virtual void m_Update() {}
    virtual void Show(bool isShow);

    eng::Node* ItemGO() const { return itemGO_.Get(); }
    eng::Node* SceneGO() const { return sceneGO_.Get(); }
    bool IsShow() const { return isShow_; }
    BaseSceneInfo* GetBaseSceneInfo() const { return baseSceneInfo_; }

    void SetCharacterAnim(const std::string& name) override;
    void SetCharacterPos(eng::Node* pos) override;
    void SetPlayer(const std::string& name) override;
    void ShowTool(const std::string& name) override;
    void SetItems(const std::vector<std::string>& names) override;
    void SetInitExercise(bool isActive) override;
    void PlayUpgradeFx() override;
    eng::Node* GetCharTran() const { return characterGO.Get(); }
    void TryOpenDoll() {}

  protected:
    // The level object SetScene resolves: child [SceneLevel] of the scene object.
    virtual int LevelChildIndex() const;

    eng::Handle<eng::Node> characterGO;
    eng::Handle<eng::Animator> characterAnim;
    eng::Handle<GetObjectProxy> getObject;
    eng::Handle<ICowMove> cowMoveProxy;

  private:
    eng::Handle<eng::Node> itemGO_;
    eng::Handle<eng::Node> sceneGO_;
    bool isShow_ = true;
    BaseSceneInfo* baseSceneInfo_ = nullptr;
};

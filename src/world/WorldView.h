#pragma once
// The loaded world's scene object: one view per scene, shown only while its
// scene is in view, and the camera anchors of every scene level.

#include <memory>
#include <vector>

#include "core/Send.h"
#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "world/BaseSceneView.h"
#include "world/SceneViewPort.h"

class WorldInfo;

class WorldView : public IWorldView {
  public:
    static constexpr int MAX_SCENE_COUNT = 4;

    explicit WorldView(eng::Node* worldObject);
    ~WorldView() override;
    WorldView(const WorldView&) = delete;
    WorldView& operator=(const WorldView&) = delete;

    // The factory the world manager builds its view with; null without a world object.
    static std::unique_ptr<IWorldView> Make(eng::Node* worldObject);

    void InitScene();
    void SetData(WorldInfo& worldInfo) override;
    void InitMsg();
    void ClearMsg();
    void RefreshSceneActive();
    void OnSelectSceneChange(ObjArray& objs);
    void OnResetSceneCenter(ObjArray& objs);
    void m_Update() override;
    // Unregisters, clears every scene view and destroys the world object.
    void ClearData() override;

    eng::Node* ItemGO() const { return itemGO_.Get(); }
    WorldInfo* GetWorldInfo() const { return worldInfo_; }
    eng::Node* CameraPosRoot() const { return cameraPosRoot.Get(); }

    // Null where the asset lacks the anchor.
    eng::Node* GetCurSceneCenter() const;
    eng::Node* GetCameraPos(int index, int sceneLevel) const;
    BaseSceneView* GetSceneView(UpgradeType type) override;
    BaseSceneView* GetCurSceneView() const;
    eng::Node* GetCharTran() const;
    int SceneViewCount() const { return static_cast<int>(sceneViewList.size()); }

  private:
    BaseSceneView* ViewAt(int index) const;

    eng::Handle<eng::Node> itemGO_;
    WorldInfo* worldInfo_ = nullptr;
    eng::Handle<eng::Node> cameraPosRoot;
    std::vector<std::unique_ptr<BaseSceneView>> sceneViewList;
    MsgConnections msgs_;
};

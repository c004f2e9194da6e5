#pragma once
// One scene of a world: whether it is open, which of its levels is current,
// and (in the subclasses) what its character does or wears. Everything is
// kept per world in the store and pushed to the scene's view.

#include <string>
#include <string_view>

#include "world/SceneViewPort.h"
#include "world/UpgradeType.h"

class WorldInfo;

class BaseSceneInfo {
  public:
    static constexpr std::string_view UNLOCK = "Unlock";
    static constexpr std::string_view SCENE_LEVEL = "SceneLevel";

    explicit BaseSceneInfo(UpgradeType type) : upgradeType_(type) {}
    virtual ~BaseSceneInfo() = default;
    BaseSceneInfo(const BaseSceneInfo&) = delete;
    BaseSceneInfo& operator=(const BaseSceneInfo&) = delete;

    virtual void SetData(WorldInfo& world);
    virtual void SetSceneView(ISceneView* view) { baseSceneView = view; }

    WorldInfo* GetWorldInfo() const { return worldInfo_; }
    UpgradeType GetUpgradeType() const { return upgradeType_; }
    bool IsUnlock() const { return isUnlock_; }
    int SceneLevel() const { return sceneLevel_; }
    ISceneView* SceneView() const { return baseSceneView; }

    void Unlock();
    // Gold the player must hold before the unlock window offers the scene.
    double GetUnlockCost() const;
    void SetScene(int sceneLevel);
    // Moves the scene to the level of its last task in the leading run of
    // owned tasks.
    void RefreshSceneLevel();
    void PlayerUpgradeFx();

    std::string GetSaveKey(std::string_view key) const;
    const std::string& GetBaseSaveKey() const { return baseKey_; }

  protected:
    ISceneView* baseSceneView = nullptr;

  private:
    UpgradeType upgradeType_;
    WorldInfo* worldInfo_ = nullptr;
    bool isUnlock_ = false;
    int sceneLevel_ = 0;
    std::string baseKey_;
};

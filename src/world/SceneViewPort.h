#pragma once
// What the world model asks of its views. The views implement these; the
// model never sees the view classes themselves, so the model runs (and is
// tested) without a world scene object.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/UpgradeType.h"

namespace eng {
class Node;
}

class WorldInfo;
class BaseSceneInfo;

// One scene's view.
class ISceneView {
  public:
    virtual ~ISceneView() = default;
    // Re-resolves the current level's objects.
    virtual void SetScene() = 0;
    virtual void SetPlayer(const std::string& name) = 0;
    virtual void ShowTool(const std::string& name) = 0;
    virtual void SetItems(const std::vector<std::string>& names) = 0;
    virtual void SetCharacterAnim(const std::string& name) = 0;
    virtual void SetCharacterPos(eng::Node* pos) = 0;
    virtual void SetInitExercise(bool isActive) = 0;
    virtual void PlayUpgradeFx() = 0;
    // The rank stage's character stands; null for other scenes and for an
    // index the scene does not have.
    virtual eng::Node* GetCharacterPos(int index) {
        (void)index;
        return nullptr;
    }
};

// The loaded world's view.
class IWorldView {
  public:
    virtual ~IWorldView() = default;
    // Attaches one scene view per scene info and pulls their state.
    virtual void SetData(WorldInfo& worldInfo) = 0;
    virtual void m_Update() = 0;
    // Unregisters and destroys the world scene object.
    virtual void ClearData() = 0;
    virtual ISceneView* GetSceneView(UpgradeType type) = 0;
};

// Wraps the world's scene object (null when the pool could not make one) in
// its view; may give null. Installed by the view layer before the world loads.
using WorldViewFactory = std::function<std::unique_ptr<IWorldView>(eng::Node* worldObject)>;

// The unlock window as the world needs it when the player turns to a scene.
class ISceneUnlockPrompt {
  public:
    virtual ~ISceneUnlockPrompt() = default;
    virtual bool IsOpen() const = 0;
    virtual void Open(BaseSceneInfo& scene) = 0;
    virtual void Close() = 0;
};

#pragma once
// The training hall: the character's exercise, its equipment, the
// decorations bought, and whether the hall has been opened.

#include <string>
#include <string_view>
#include <vector>

#include "world/BaseSceneInfo.h"

class ExerciseSceneInfo : public BaseSceneInfo {
  public:
    static constexpr std::string_view ACTION_INDEX = "ACTION_INDEX";
    static constexpr std::string_view PLAYER_INDEX = "PLAYER_INDEX";
    static constexpr std::string_view UNLOCK_SCENE = "UNLOCK_SCENE";
    static constexpr std::string_view UNLOCK_ITEMS = "UNLOCK_ITEMS";

    ExerciseSceneInfo() : BaseSceneInfo(UpgradeType::Exercise) {}

    void SetData(WorldInfo& world) override;

    const std::string& ActionName() const { return actionName_; }
    const std::string& PlayerName() const { return playerName_; }
    bool UnlockScene() const { return unlockScene_; }
    const std::vector<std::string>& UnlockItems() const { return unlockItems_; }

    void SetPlayerName(const std::string& name);
    void SetActionName(const std::string& name);
    // A name bought twice is listed twice; the list only grows.
    void AddUnlockItems(const std::string& item);
    void UnlockExerciseScene();
    // Pushes the whole state to the view.
    void InitItems();
    void PlayUpgradeFx();
    void TryOpenDoll() {}

  private:
    std::string actionName_ = "Idle";
    std::string playerName_ = "Role0";
    bool unlockScene_ = false;
    std::vector<std::string> unlockItems_;
};

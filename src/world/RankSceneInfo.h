#pragma once
// The ranking stage: the character's action (also the tool shown) and its stand.

#include <string>
#include <string_view>

#include "world/BaseSceneInfo.h"

class RankSceneInfo : public BaseSceneInfo {
  public:
    static constexpr std::string_view ACTION_INDEX = "ACTION_INDEX";
    static constexpr std::string_view POS_INDEX = "POS_INDEX";

    RankSceneInfo() : BaseSceneInfo(UpgradeType::Rank) {}

    void SetData(WorldInfo& world) override;

    const std::string& ActionName() const { return actionName_; }
    int PosID() const { return posID_; }

    void SetActionName(const std::string& name);
    void SerCharacterPos(int index);
    void InitAction();
    void PlayUpgradeFx();

  private:
    // Puts the character on stand PosID; a stand the scene does not have
    // leaves it where it is.
    void MoveCharacter();

    std::string actionName_ = "idle";
    int posID_ = 0;
};

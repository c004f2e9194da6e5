/*
 * Adds three saved names to the base scene's level and open flag. The getters return the in-memory
 * copies, which SetData fills from the store and the setters write back.
 */
#pragma once
// The arena: the opponent shown and the place chosen.

#include <string>
#include <string_view>

#include "world/BaseSceneInfo.h"

class BattleSceneInfo : public BaseSceneInfo {
  public:
    // These become the last part of the save key, so changing one orphans the values already
    // stored.
    static constexpr std::string_view PLAYER_INDEX = "PLAYER_INDEX";
    static constexpr std::string_view COW_NAME = "COW_NAME";
    static constexpr std::string_view PLACE_NAME = "PLACE_NAME";

    BattleSceneInfo() : BaseSceneInfo(UpgradeType::Battle) {}

    void SetData(WorldInfo& world) override;

    const std::string& PlayerName() const { return playerName_; }
    const std::string& CowName() const { return cowName_; }
    const std::string& PlaceName() const { return placeName_; }

    // Sets the opponent (PlayerName and CowName together).
    void SetPlayerName(const std::string& name);
    void SetPlaceName(const std::string& name);
    void InitPlayer();

  private:
    // Same values as the fallbacks SetData reads with.
    std::string playerName_ = "default";
    std::string cowName_ = "default";
    std::string placeName_ = "Rail";
};

/*
 * Checks that only the chosen opponent is active under Opponents: when the battle scene opens,
 * after a new player name, and after a ShowCow message.
 */
#include "presentation/CowShowProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneCharacters.h"
#include "world/BattleSceneInfo.h"

namespace {

class Arena : public SceneCharacters {
  protected:
    // Lists every active child, so an extra opponent left standing fails the comparison as surely
    // as a missing one.
    std::vector<std::string> Standing(eng::Node* opponents) {
        std::vector<std::string> out;
        for (const auto& c : opponents->children())
            if (c->activeSelf()) out.push_back(c->name());
        return out;
    }
};

TEST_F(Arena, TheChosenOpponentStepsIntoTheRing) {
    Boot();
    Show(UpgradeType::Battle);
    eng::Node* opponents = character(UpgradeType::Battle)->Find("Opponents");
    ASSERT_NE(opponents->GetComponent<CowShowProxy>(), nullptr);
    EXPECT_EQ(Standing(opponents), std::vector<std::string>{"default"});
    // Whatever else showed or hid them, the message puts the chosen one back.
    for (const auto& c : opponents->children()) c->SetActive(true);
    world().GetBattleInfo()->SetPlayerName("Goat");
    EXPECT_EQ(Standing(opponents), std::vector<std::string>{"Goat"});
    // Leaves at most Bull on, so Goat is hidden and only the message can bring it back.
    for (const auto& c : opponents->children()) c->SetActive(c->name() == "Bull");
    Send::SendMsg(SendType::ShowCow);
    EXPECT_EQ(Standing(opponents), std::vector<std::string>{"Goat"});
}

}  // namespace

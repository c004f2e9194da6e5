/*
 * Checks how a cow's look follows the player's name and body index, by changing them on the world
 * and reading which of the look's nodes are active. One helper turns the look component's node
 * links into a map from field name to active flag, and the scene tests compare that map with what
 * is expected. The last test checks the mapping from equipment name to level on its own, without a
 * scene.
 */
#include "presentation/CharShowProxy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/SceneCharacters.h"

namespace {

class Looks : public SceneCharacters {
  protected:
    // Which of the looks' nodes show on the hall's cow.
    std::map<std::string, bool> Shown(eng::Node* cow) {
        auto* looks = cow->Find("Cow")->GetComponent<CharShowProxy>();
        std::map<std::string, bool> out;
        // EachField hands over a name and a member pointer for each link, so a field added there
        // shows up in this map without a change here. The flag read is the node's own, so a hidden
        // parent does not make it false.
        CharShowProxy::EachField([&](const char* key, NodeLink CharShowProxy::*m) {
            out[key] = (looks->*m).Get()->activeSelf();
        });
        return out;
    }
};

TEST_F(Looks, EquipmentAddsUpAndHidesWhatItCovers) {
    Boot();
    eng::Node* cow = HallCow();
    struct Case {
        const char* equipment;
        std::vector<std::string> shown;  // with the first body
    } cases[] = {
        {"Role0", {"Char1", "Char1LeftHand", "Char1RightHand", "Hair"}},
        {"Helmet", {"Char1", "Char1LeftHand", "Char1RightHand", "Helmet"}},
        {"Hand pads", {"Char1", "Helmet", "leftHandpads", "rightHandpads"}},
        {"Foot pads",
         {"Char1", "Helmet", "leftHandpads", "rightHandpads", "leftFootpads", "rightFootpads"}},
        {"Shoulder pads",
         {"Char1", "Helmet", "leftHandpads", "rightHandpads", "leftFootpads", "rightFootpads",
          "leftShoulderpads", "rightShoulderpads"}},
        {"Armor",
         {"Char1", "Helmet", "leftHandpads", "rightHandpads", "leftFootpads", "rightFootpads",
          "leftShoulderpads", "rightShoulderpads", "Armor"}},
        // Not a piece of equipment: nothing is worn, and the body stays as it was.
        {"Jump rope", {"Char1", "Char1LeftHand", "Char1RightHand", "Hair"}},
    };
    // The cases share one cow and run in order with no reset. Jump rope comes after Armor, so it
    // also proves that worn pieces come off and that the hair and hands they covered come back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equipment);
        world().SetPlayerName(c.equipment);
        std::vector<std::string> shown;
        for (const auto& [key, on] : Shown(cow))
            if (on) shown.push_back(key);
        // The map yields its keys in sorted order, so the expected names are sorted to match
        // before the two vectors are compared.
        std::vector<std::string> want = c.shown;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(shown, want);
    }
}

TEST_F(Looks, TheBodyFollowsThePlayersChoiceInEveryScene) {
    Boot();
    eng::Node* hall = HallCow();
    Show(UpgradeType::Home);
    eng::Node* home = character(UpgradeType::Home);
    struct Case {
        int index;
        bool char1, char2;
    } cases[] = {{2, false, true}, {1, true, false}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        world().SetPlayerIndex(c.index);
        for (eng::Node* cow : {hall, home}) {
            auto s = Shown(cow);
            EXPECT_EQ(s["Char1"], c.char1);
            EXPECT_EQ(s["Hair"], c.char1);
            EXPECT_EQ(s["Char1LeftHand"], c.char1);
            EXPECT_EQ(s["Char2"], c.char2);
            EXPECT_EQ(s["Hat"], c.char2);
            EXPECT_EQ(s["Char2RightHand"], c.char2);
        }
    }
    // A character first shown later dresses as the player is now.
    world().SetPlayerIndex(2);
    world().SetPlayerName("Foot pads");
    // This scene opens after both changes. Foot pads include the helmet and the hand pads, which
    // is why the second body's hat and left hand must be hidden.
    Show(UpgradeType::Rank);
    auto s = Shown(character(UpgradeType::Rank));
    EXPECT_TRUE(s["Char2"]);
    EXPECT_TRUE(s["rightFootpads"]);
    EXPECT_FALSE(s["Hat"]);
    EXPECT_FALSE(s["Char2LeftHand"]);
}

TEST(EquipmentLevel, NamesTheFivePieces) {
    // The match is case-sensitive: "helmet" gives 0, just like "Role0", while "Helmet" gives 1.
    const std::pair<const char*, int> table[] = {
        {"Helmet", 1}, {"Hand pads", 2}, {"Foot pads", 3}, {"Shoulder pads", 4},
        {"Armor", 5},  {"Role0", 0},     {"", 0},          {"helmet", 0}};
    for (auto [name, level] : table) EXPECT_EQ(CharShowProxy::EquipmentLevel(name), level) << name;
}

}  // namespace

/*
 * Checks relative node paths, where ".." goes to the parent and an empty path is the starting node
 * itself.
 */
#include "presentation/NodeLinks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NodeLinks, PathsClimbWithDoubleDots) {
    eng::Node root("Character");
    eng::Node* tools = root.AddChild("Tools");
    eng::Node* cup = tools->AddChild("Trophy");
    eng::Node* hand = root.AddChild("Cow")->AddChild("Hand");
    EXPECT_EQ(FindRelative(*cup, "../../Cow/Hand"), hand);
    EXPECT_EQ(FindRelative(*cup, ".."), tools);
    EXPECT_EQ(FindRelative(*cup, ""), cup);
    // The climb goes Tools, Character, then past the root, so the result is null.
    EXPECT_EQ(FindRelative(*cup, "../../../Cow"), nullptr);
    NodeLink link{"../Nope", {}};
    std::string error;
    EXPECT_FALSE(ResolveLink(*cup, link, error));
    EXPECT_EQ(error, "no node \"../Nope\" from Trophy");
}

}  // namespace

#include "presentation/Eyes.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/SceneCharacters.h"

namespace {

class Blink : public SceneCharacters {};

// Every 3 or 4 seconds the eyes get an idle number of 2 to 12 for one
// second; the eye controller plays a blink or a glance for it and opens again.
TEST_F(Blink, TheEyesGetAnIdleNumberEveryThreeOrFourSecondsForOneSecond) {
    Boot();
    eng::Node* cow = HallCow();
    eng::Node* head = cow->Find("Cow/Model/Body/Head");
    auto* eyes = head->Find("eyes")->GetComponent<eng::Animator>();
    ASSERT_NE(head->GetComponent<Eyes>(), nullptr);
    struct Run {
        int value;
        double length;
    };
    std::vector<Run> runs;
    bool leftOpen = false;
    const double dt = 1.0 / 60;
    for (int f = 0; f < 60 * 30; ++f) {
        Frames(1, dt);
        const int v = eyes->GetInteger("idleNum");
        if (runs.empty() || runs.back().value != v)
            runs.push_back({v, dt});
        else
            runs.back().length += dt;
        leftOpen |= v != 0 && eyes->GetCurrentStateName() != "Open";
    }
    ASSERT_GE(runs.size(), 8u);
    // The first and last runs are cut by the recording.
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        SCOPED_TRACE(i);
        if (runs[i].value == 0) {
            EXPECT_TRUE(std::abs(runs[i].length - 3.0) < 0.05 ||
                        std::abs(runs[i].length - 4.0) < 0.05)
                << runs[i].length;
        } else {
            EXPECT_GE(runs[i].value, 2);
            EXPECT_LE(runs[i].value, 12);
            EXPECT_NEAR(runs[i].length, 1.0, 0.05);
        }
    }
    EXPECT_TRUE(leftOpen);
}

TEST_F(Blink, RefreshEyeSpreadsTheEyesEvenlyAsTheLeftOneIs) {
    Boot();
    eng::Node* head = HallCow()->Find("Cow/Model/Body/Head");
    auto* eyes = head->GetComponent<Eyes>();
    eng::Node* l = head->Find("eyes/eye/eyeL");
    eng::Node* r = head->Find("eyes/eye/eyeR");
    l->SetLocalPosition({-0.3f, 0.01f, 0.02f});
    l->SetLocalScale({0.9f, 1.2f, 0.5f});
    r->SetLocalPosition({0.1f, 0.05f, 0.03f});
    eyes->RefreshEye();
    EXPECT_FLOAT_EQ(eyes->eyeOffset, 0.3f);
    EXPECT_FLOAT_EQ(eyes->eyeScale, 0.9f);
    EXPECT_EQ(r->localPosition(), glm::vec3(0.3f, 0.05f, 0.03f));
    EXPECT_EQ(l->localPosition(), glm::vec3(-0.3f, 0.01f, 0.02f));
    EXPECT_EQ(r->localScale(), glm::vec3(0.9f));
    // Once known, the spacing stays what it was.
    eyes->eyeOffset = 0.25f;
    eyes->RefreshEye();
    EXPECT_FLOAT_EQ(r->localPosition().x, 0.25f);
}

}  // namespace

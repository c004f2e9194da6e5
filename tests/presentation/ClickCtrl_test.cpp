#include "presentation/ClickCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Send.h"
#include "engine/ui/EventData.h"
#include "support/CameraFixture.h"
#include "window_framework/UIRootTwoD.h"

namespace {

// What the touch area tells the bus, in order, with the screen position the
// pointer messages carry.
class Heard {
  public:
    Heard() {
        msgs_.Add<&Heard::Down>(SendType::CtrlDown, this);
        msgs_.Add<&Heard::Drag>(SendType::CtrlDrag, this);
        msgs_.Add<&Heard::Tap>(SendType::OpenClickSpeedUp, this);
        msgs_.Add<&Heard::Up>(SendType::CtrlUp, this);
    }
    std::vector<std::string> kinds;
    glm::vec2 lastPos{-1.0f};

  private:
    void Note(const char* kind, ObjArray& objs) {
        // Repeated drags read as one.
        if (kinds.empty() || kinds.back() != kind || kind != std::string("Drag"))
            kinds.push_back(kind);
        if (!objs.empty()) lastPos = Arg<eng::PointerEventData*>(objs, 0)->position;
    }
    void Down(ObjArray& objs) { Note("Down", objs); }
    void Drag(ObjArray& objs) { Note("Drag", objs); }
    void Tap(ObjArray& objs) { Note("Tap", objs); }
    void Up(ObjArray& objs) { Note("Up", objs); }
    MsgConnections msgs_;
};

using TouchArea = CameraFixture;
using Kinds = std::vector<std::string>;

eng::Node* NormalLayer() {
    return UIRootTwoD::Instance()->normalCanvas->node();
}

// A press released where it was is a tap, announced before the release; a
// press that moved is a drag and no tap.
TEST_F(TouchArea, ATapIsAnnouncedBeforeTheReleaseAndADragIsNoTap) {
    Boot();
    Heard heard;
    input().Tap(kMiddle);
    EXPECT_EQ(heard.kinds, (Kinds{"Down", "Tap", "Up"}));
    EXPECT_EQ(heard.lastPos, kMiddle);

    heard.kinds.clear();
    input().Drag(kMiddle, kMiddle + glm::vec2(200, -80));
    EXPECT_EQ(heard.kinds, (Kinds{"Down", "Drag", "Up"}));
    EXPECT_EQ(heard.lastPos, kMiddle + glm::vec2(200, -80));

    // A jitter under the drag threshold is still a tap.
    heard.kinds.clear();
    input().Press(kMiddle);
    input().Move(kMiddle + glm::vec2(3, 2));
    input().Release(kMiddle + glm::vec2(3, 2));
    EXPECT_EQ(heard.kinds, (Kinds{"Down", "Tap", "Up"}));
}

// Windows lie over the touch area: a tap on a button is the button's alone,
// while a tap beside the window still reaches the world.
TEST_F(TouchArea, ATapOnAWindowsButtonNeverReachesTheWorld) {
    Boot();
    Show(UpgradeType::Rank);  // locked: its unlock window opens
    eng::Node* layer = NormalLayer();
    eng::Node* button = layer->Find("Win_UnlockWindow/Root/Image/BG");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    EXPECT_EQ(layer->GetChild(0)->name(), ClickCtrl::kNodeName);

    Heard heard;
    input().Tap(eng::InputDriver::ScreenPointOf(*button));
    EXPECT_TRUE(heard.kinds.empty());
    input().Drag(eng::InputDriver::ScreenPointOf(*button), kMiddle);
    EXPECT_TRUE(heard.kinds.empty());

    input().Tap({120, 560});
    EXPECT_EQ(heard.kinds, (Kinds{"Down", "Tap", "Up"}));
}

// Turned off mid-press the area sends nothing more; the camera hangs from
// where it belongs again after the next press.
TEST_F(TouchArea, ADisabledAreaIsSilentAndTheCameraRecovers) {
    Boot();
    eng::Node* parent = cam()->parent();
    Heard heard;
    eng::Node* area = NormalLayer()->Find(ClickCtrl::kNodeName);
    ASSERT_NE(area, nullptr);
    input().Press(kMiddle);
    area->SetActive(false);
    input().Release(kMiddle);
    EXPECT_EQ(heard.kinds, (Kinds{"Down"}));
    EXPECT_NE(cam()->parent(), parent);

    area->SetActive(true);
    input().Tap(kMiddle);
    EXPECT_EQ(heard.kinds, (Kinds{"Down", "Down", "Tap", "Up"}));
    EXPECT_EQ(cam()->parent(), parent);
}

// The HUD brings the one touch area and lays it beneath the windows; a
// second area offered later is dropped.
TEST_F(TouchArea, TheHudsAreaLiesBeneathTheWindows) {
    Boot();
    Show(UpgradeType::Rank);
    eng::Node* layer = NormalLayer();
    eng::Node* hud = layer->Find("Win_MainWindow");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->Find(ClickCtrl::kNodeName), nullptr);
    ClickCtrl* first = layer->GetChild(0)->GetComponent<ClickCtrl>();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(layer->childCount(), 1);

    eng::Node* spare = hud->AddChild(ClickCtrl::kNodeName);
    spare->AddComponent<eng::EventTrigger>();
    spare->AddComponent<ClickCtrl>();
    EXPECT_EQ(ClickCtrl::PlaceBeneathWindows(spare), first);
    EXPECT_EQ(ClickCtrl::PlaceBeneathWindows(hud), nullptr);  // no ClickCtrl there
    eng::FlushDestroyed();
    int areas = 0;
    for (const auto& c : layer->children()) areas += c->GetComponent<ClickCtrl>() != nullptr;
    EXPECT_EQ(areas, 1);
    EXPECT_EQ(hud->Find(ClickCtrl::kNodeName), nullptr);
}

}  // namespace

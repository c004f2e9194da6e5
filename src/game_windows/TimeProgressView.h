#pragma once
// One boost timer row of the HUD's left panel: an icon and the time left of
// its boost as "mm:ss".

#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "game_windows/FlyRewardType.h"

class TimeProgressView {
  public:
    static constexpr const char* ICON_PATH = "Icon";
    static constexpr const char* TEXT_PATH = "Text";

    TimeProgressView(eng::Node* itemGO, FlyRewardType type);

    eng::Handle<eng::Node> ItemGO;
    FlyRewardType FLyType;
    bool IsShow = false;
    int Index = 0;
    eng::Handle<eng::Image> imgIcon;
    eng::Handle<eng::Text> txtTime;

    void Refresh();
    void Show(bool show);
};

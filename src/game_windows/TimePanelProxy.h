#pragma once
// The boost timer rows of the HUD's left panel (double income, speed boost):
// each shows while its boost runs and counts down once a second; the panel
// is as tall as the rows it shows.

#include <memory>
#include <vector>

#include "core/BroadcastCallBack.h"
#include "core/Send.h"
#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game_windows/TimeProgressView.h"

class TimePanelProxy {
  public:
    static constexpr const char* DOUBLE_INCOME_PATH = "DoubleIncome";
    static constexpr const char* DOUBLE_SPEED_PATH = "DoubleSpeed";

    explicit TimePanelProxy(eng::Node* itemGO);

    eng::Handle<eng::Node> ItemGO;
    eng::Handle<eng::Node> Trans;
    eng::Handle<eng::RectTransform> rectTr;
    eng::Handle<eng::GridLayoutGroup> gridLayout;
    float curTime = 0.0f;
    float refreshTime = 1.0f;
    std::vector<std::unique_ptr<TimeProgressView>> viewList;
    int activeCount = -1;

    void SetData();
    void ClearData();
    void Update();
    void RefreshHeight();
    TimeProgressView* GetTimerView(FlyRewardType type, int index);

    // [0] bool on.
    void OpenDoubleIncome(ObjArray& objs);
    void SpeedBoostOpen(ObjArray& objs);

  private:
    MsgConnections msgs_;
};

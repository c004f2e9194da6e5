/*
 * Shows or hides one timer row and writes its time left. The row keeps no countdown of its own:
 * each Refresh reads the time from WorldMgr, so a late or skipped refresh adds no error.
 */
#include "game_windows/TimeProgressView.h"

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "world/WorldMgr.h"

TimeProgressView::TimeProgressView(eng::Node* itemGO, FlyRewardType type)
    : ItemGO(itemGO), FLyType(type) {
    imgIcon = Util::GetChildControl<eng::Image>(itemGO, ICON_PATH);
    txtTime = Util::GetChildControl<eng::Text>(itemGO, TEXT_PATH);
    Util::SetExpandActive(itemGO, false);
}

void TimeProgressView::Refresh() {
    if (!IsShow) return;  // a hidden row is refreshed when it is shown again
    float seconds = 0.0f;
    switch (FLyType) {
        case FlyRewardType::Boost:
            seconds = WorldMgr::Instance().GetBoostTime();
            break;
        case FlyRewardType::DoubleIncome:
            seconds = WorldMgr::Instance().GetDoubleIncomeTime();
            break;
        default:
            break;
    }
    if (eng::Text* t = txtTime.Get()) t->SetText(ToolMgr::Instance().GetTimeDesc(seconds, true));
}

void TimeProgressView::Show(bool show) {
    IsShow = show;
    // IsShow has to be set before this call, or Refresh would return early. The text is written
    // before the node appears, so the row does not show an old time.
    Refresh();
    Util::SetExpandActive(ItemGO.Get(), IsShow);
}

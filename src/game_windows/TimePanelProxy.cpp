/*
 * Keeps one timer row for each boost, switches the rows by message and fits the panel's height to
 * those shown. SetData brings the rows in line with the world before it subscribes, and ClearData
 * ends the subscription and hides the panel. In between, messages change the rows and Update
 * rewrites their times at each refreshTime.
 */
#include "game_windows/TimePanelProxy.h"

#include "core/Util.h"
#include "engine/time/Time.h"
#include "world/WorldMgr.h"

TimePanelProxy::TimePanelProxy(eng::Node* itemGO) : ItemGO(itemGO), Trans(itemGO) {
    if (itemGO) {
        rectTr = itemGO->GetComponent<eng::RectTransform>();
        gridLayout = itemGO->GetComponent<eng::GridLayoutGroup>();
    }
    // A missing node is logged but still gets a view, so GetTimerView finds a row for either type.
    auto row = [&](const char* path, FlyRewardType type) {
        eng::Node* n = itemGO ? itemGO->Find(path) : nullptr;
        if (!n) eng::Log::Error(std::string("TimePanelProxy: no timer row ") + path);
        viewList.push_back(std::make_unique<TimeProgressView>(n, type));
    };
    row(DOUBLE_INCOME_PATH, FlyRewardType::DoubleIncome);
    row(DOUBLE_SPEED_PATH, FlyRewardType::Boost);
    Util::SetExpandActive(itemGO, false);
}

void TimePanelProxy::SetData() {
    // A boost that started or ended while the HUD was closed shows as it is now.
    const WorldMgr& world = WorldMgr::Instance();
    for (auto& v : viewList) {
        // A row of another type keeps the state it has.
        const bool on = v->FLyType == FlyRewardType::DoubleIncome ? world.DoubleIncomeOpen()
                        : v->FLyType == FlyRewardType::Boost      ? world.BoostOpen()
                                                                  : v->IsShow;
        if (on != v->IsShow) v->Show(on);
    }
    RefreshHeight();
    // Cleared before adding, so that two SetData calls in a row do not subscribe the handlers
    // twice.
    msgs_.Clear();
    msgs_.Add<&TimePanelProxy::OpenDoubleIncome>(SendType::OpenDoubleIncome, this);
    msgs_.Add<&TimePanelProxy::SpeedBoostOpen>(SendType::OpenBoost, this);
    Util::SetExpandActive(ItemGO.Get(), true);
}

void TimePanelProxy::ClearData() {
    msgs_.Clear();
    Util::SetExpandActive(ItemGO.Get(), false);
}

void TimePanelProxy::OpenDoubleIncome(ObjArray& objs) {
    if (TimeProgressView* row = GetTimerView(FlyRewardType::DoubleIncome, 0))
        row->Show(Arg<bool>(objs, 0));
    RefreshHeight();
}

void TimePanelProxy::SpeedBoostOpen(ObjArray& objs) {
    if (TimeProgressView* row = GetTimerView(FlyRewardType::Boost, 0))
        row->Show(Arg<bool>(objs, 0));
    RefreshHeight();
}

TimeProgressView* TimePanelProxy::GetTimerView(FlyRewardType type, int index) {
    for (auto& v : viewList)
        if (v->FLyType == type && v->Index == index) return v.get();
    return nullptr;
}

void TimePanelProxy::RefreshHeight() {
    int n = 0;
    for (auto& v : viewList) n += v->IsShow;
    // activeCount starts at -1, so the first call sets the height even when no row shows.
    if (n == activeCount) return;
    activeCount = n;
    eng::RectTransform* rt = rectTr.Get();
    const eng::GridLayoutGroup* grid = gridLayout.Get();
    if (!rt || !grid) return;
    // The width is kept. Two rows with cells 60 high and spacing 10 give 2 x 70 = 140: the last
    // row's spacing counts too, and no rows give 0.
    rt->SetSizeDelta({rt->sizeDelta().x, n * (grid->cellSize.y + grid->spacing.y)});
}

void TimePanelProxy::Update() {
    eng::Node* go = ItemGO.Get();
    // A hidden panel gathers no time, so curTime goes on from where it stood when the panel shows
    // again.
    if (!go || !go->activeSelf()) return;
    curTime += eng::Time::deltaTime();
    if (curTime >= refreshTime) {
        curTime = 0.0f;
        for (auto& v : viewList) v->Refresh();
    }
}

/*
 * Shows the player's records in two windows and announces new achievements. Both windows only
 * read: Refresh pulls the figures from StatsMgr or AchievementMgr and writes them into the nodes,
 * first in OnPreOpen and again on the messages each window subscribes to. The achievement rows are
 * cloned once from a hidden template and only updated afterwards. AchievementNotice has its own
 * subscription, so its tip does not depend on either window being open.
 */
#include "game_windows/RecordWindows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/RefAchievement.h"
#include "data/RefLanguage.h"
#include "economy/AchievementMgr.h"
#include "economy/StatsMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Layout.h"
#include "window_framework/KestovMsgTipWindow.h"
#include "window_framework/WindowControls.h"
#include "window_framework/WindowMgr.h"

namespace {

// A missing root, node or Text gives null, so callers can skip one field and still fill the rest.
eng::Text* TextIn(eng::Node* root, const std::string& path) {
    eng::Node* n = root ? root->Find(path) : nullptr;
    return n ? n->GetComponent<eng::Text>() : nullptr;
}

// The label key a count kind shares with the statistics window.
const char* LabelOf(AchievementKind kind) {
    // FirstPurchase and SceneUnlock have no label here because GoalText words them itself before
    // it would ask for one.
    switch (kind) {
        case AchievementKind::Levels:
            return "Task levels owned";
        case AchievementKind::Income:
            return "Best income per second";
        case AchievementKind::GoldEarned:
            return "Gold earned";
        case AchievementKind::Purchases:
            return "Purchases";
        case AchievementKind::Taps:
            return "Taps on the gym";
        case AchievementKind::Ads:
            return "Ads watched";
        case AchievementKind::Days:
            return "Days played";
        default:
            return "";
    }
}

// Amounts go through ACNum, like the gold and income figures of the statistics window; the other
// kinds are printed as plain whole numbers.
bool IsAmount(AchievementKind kind) {
    return kind == AchievementKind::Income || kind == AchievementKind::GoldEarned;
}

std::string CountText(AchievementKind kind, double v) {
    if (IsAmount(kind)) return ToolMgr::Instance().ACNum(v);
    char buf[32];
    // "%.0f" alone would round to nearest, so 99.7 would read "100" before the goal is met; with
    // floor it reads "99".
    std::snprintf(buf, sizeof buf, "%.0f", std::floor(v));
    return buf;
}

}  // namespace

// ---- statistics

void StatsWindow::InitCtrl() {
    btnClose = Util::GetChildControl<eng::Button>(node(), CLOSE_PATH);
}

void StatsWindow::OnPreOpen() {
    Refresh();
}

void StatsWindow::InitMsg() {
    if (eng::Button* b = btnClose.Get()) b->onClick.AddListener<&StatsWindow::OnCloseClick>(this);
    // Open over a running game: the records keep moving.
    msgs_.Add<&StatsWindow::OnStatsChange>(SendType::StatsChange, this);
}

void StatsWindow::ClearMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.RemoveListener<&StatsWindow::OnCloseClick>(this);
    msgs_.Clear();
}

void StatsWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<StatsWindow>();
}

void StatsWindow::OnStatsChange(ObjArray&) {
    Refresh();
}

std::string StatsWindow::PlayTimeText(double seconds) {
    // Negative input is clamped to zero and fractions are dropped. 3725.9 becomes 3725: 1 hour, 62
    // % 60 = 2 minutes and 5 seconds, so "1:02:05".
    const auto s = static_cast<long long>(std::max(0.0, seconds));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

void StatsWindow::Refresh() {
    if (!StatsMgr::HasInstance()) return;
    const StatsMgr& s = StatsMgr::Instance();
    const ToolMgr& tool = ToolMgr::Instance();
    // Matched to ROW_NAMES by position alone: a record added, removed or moved here needs the same
    // change there, or values land in the wrong rows.
    const std::string values[] = {
        PlayTimeText(s.PlaySeconds()), tool.ACNum(s.GoldEarned()), tool.ACNum(s.GoldOffline()),
        std::to_string(s.Purchases()), std::to_string(s.Taps()),   std::to_string(s.Ads()),
        tool.ACNum(s.BestIncome()),    std::to_string(s.Days()),
    };
    eng::Node* rows = node()->Find(ROWS_PATH);
    for (size_t i = 0; i < std::size(ROW_NAMES); ++i)
        if (eng::Text* t = TextIn(rows, std::string(ROW_NAMES[i]) + "/txtValue"))
            t->SetText(values[i]);
}

// ---- achievements

void AchievementWindow::InitCtrl() {
    btnClose = Util::GetChildControl<eng::Button>(node(), CLOSE_PATH);
    txtSummary = Util::GetChildControl<eng::Text>(node(), SUMMARY_PATH);
}

void AchievementWindow::OnPreOpen() {
    // The rows outlive a closing, so they are made only at the first opening. If the template was
    // missing, items_ is still empty and the next opening tries again.
    if (items_.empty()) MakeItems();
    Refresh();
}

void AchievementWindow::MakeItems() {
    eng::Node* list = node()->Find(LIST_PATH);
    eng::Node* item = list ? list->Find(ITEM) : nullptr;
    if (!item) {
        eng::Log::Error(std::string("AchievementWindow: no ") + LIST_PATH + "/" + ITEM);
        return;
    }
    // The template stays in the list as a hidden child; each copy is switched on by itself below.
    item->SetActive(false);
    for (const auto& [id, row] : RefAchievement::cacheMap) {
        eng::Node* copy = list->AddChild(item->Clone());
        copy->SetName("Ach_" + std::to_string(id));
        copy->SetActive(true);
        Util::SetText(TextIn(copy, "txtName"), row->Name);
        items_.push_back({id, eng::Handle<eng::Node>(copy)});
    }
    // The list has just gained its rows, so its layout is rebuilt now instead of leaving them
    // unplaced until a later pass.
    if (auto* rt = list->GetComponent<eng::RectTransform>())
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void AchievementWindow::InitMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.AddListener<&AchievementWindow::OnCloseClick>(this);
    msgs_.Add<&AchievementWindow::OnChange>(SendType::AchievementReached, this);
    // All four messages lead to a full Refresh: progress moves with the statistics, while notation
    // and language change how the same figures and goals are written.
    msgs_.Add<&AchievementWindow::OnChange>(SendType::StatsChange, this);
    msgs_.Add<&AchievementWindow::OnChange>(SendType::NumberNotationChange, this);
    msgs_.Add<&AchievementWindow::OnChange>(SendType::LangChange, this);
}

void AchievementWindow::ClearMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.RemoveListener<&AchievementWindow::OnCloseClick>(this);
    msgs_.Clear();
}

void AchievementWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<AchievementWindow>();
}

void AchievementWindow::OnChange(ObjArray&) {
    Refresh();
}

std::string AchievementWindow::GoalText(const RefAchievement& row) {
    const ObjArray scene{LangKey{row.Scene}};
    // Kinds tied to a scene name it in their sentence; the others join a label and a target, the
    // target written by the same CountText as the progress, so the two can be compared.
    switch (row.Kind) {
        case AchievementKind::FirstPurchase:
            return RefLanguage::GetValueParam("First purchase in {0}", scene);
        case AchievementKind::SceneUnlock:
            return RefLanguage::GetValueParam("{0} unlocked", scene);
        default:
            return RefLanguage::GetValueParam("{0}: {1}",
                                              ObjArray{RefLanguage::GetValue(LabelOf(row.Kind)),
                                                       CountText(row.Kind, row.Target)});
    }
}

std::string AchievementWindow::ProgressText(const RefAchievement& row) {
    const AchievementMgr& a = AchievementMgr::Instance();
    // Asked first, since reaching is recorded by the manager and not worked out from the current
    // figure.
    if (a.IsReached(row.Id)) return RefLanguage::GetValue("Reached");
    // Capped at the target, so a count of 130 towards 100 that is not yet marked as reached reads
    // "100 / 100".
    const double v = std::min(a.Progress(row), row.Target);
    return CountText(row.Kind, v) + " / " + CountText(row.Kind, row.Target);
}

void AchievementWindow::Refresh() {
    if (!AchievementMgr::HasInstance()) return;
    const AchievementMgr& a = AchievementMgr::Instance();
    const ToolMgr& tool = ToolMgr::Instance();
    Util::SetTextFormat(
        txtSummary.Get(), "{0} of {1} reached",
        ObjArray{a.ReachedCount(), static_cast<int>(RefAchievement::cacheMap.size())});
    // Rows hold an id and a handle, not pointers, so both are looked up afresh each time; a row
    // whose node or table entry is gone is skipped and the others still update.
    for (const Item& item : items_) {
        eng::Node* n = item.node.Get();
        const RefAchievement* row = RefAchievement::cacheMap.find(item.id)
                                        ? RefAchievement::cacheMap.find(item.id)->get()
                                        : nullptr;
        if (!n || !row) continue;
        const bool reached = a.IsReached(row->Id);
        if (eng::Text* t = TextIn(n, "txtGoal")) t->SetText(GoalText(*row));
        if (eng::Text* t = TextIn(n, "txtProgress")) t->SetText(ProgressText(*row));
        // Colour is not the only sign: the text says "Reached" and the tick shows.
        if (auto* img = n->GetComponent<eng::Image>())
            img->SetColor(tool.HexToColor(reached ? REACHED_COLOR : OPEN_COLOR));
        if (eng::Node* tick = n->Find("imgTick")) tick->SetActive(reached);
        if (eng::Node* fill = n->Find("Bar/imgFill"))
            if (auto* img = fill->GetComponent<eng::Image>()) {
                // A target of zero or less would make the division meaningless, so it counts as no
                // progress. A progress of 37 towards 100 fills 0.37 of the bar.
                const double p = row->Target > 0 ? a.Progress(*row) / row->Target : 0.0;
                // A reached achievement shows a full bar even if its current figure is below the
                // target; otherwise the share is held within 0 to 1.
                img->SetFillAmount(reached ? 1.0f : static_cast<float>(std::clamp(p, 0.0, 1.0)));
            }
    }
}

// ---- the settings row

void RecordsRowView::Awake() {
    // The lambdas capture nothing, so they keep no pointer to this view. Each button is wired
    // separately, and a missing one leaves the other working.
    if (eng::Node* n = node()->Find(STATS_PATH))
        if (auto* b = n->GetComponent<eng::Button>())
            b->onClick.AddListener([] { WindowMgr::Instance().OpenWindow<StatsWindow>(); });
    if (eng::Node* n = node()->Find(ACHIEVEMENTS_PATH))
        if (auto* b = n->GetComponent<eng::Button>())
            b->onClick.AddListener([] { WindowMgr::Instance().OpenWindow<AchievementWindow>(); });
}

// ---- the notice

void AchievementNotice::Init() {
    // Dropping the old subscription first keeps a second Init from showing every notice twice.
    msgs_.Clear();
    msgs_.Add<&AchievementNotice::OnAchievementReached>(SendType::AchievementReached, this);
}

void AchievementNotice::OnAchievementReached(ObjArray& objs) {
    const int id = Arg<int>(objs, 0);
    // An id without a table entry has no name to show, so it is neither announced nor counted in
    // shown_.
    const auto* row = RefAchievement::cacheMap.find(id);
    if (!row) return;
    KestovMsgTipWindow::ShowTip(kText, ObjArray{LangKey{(*row)->Name}});
    ++shown_;
}

void RegisterRecordWindows() {
    auto& reg = eng::ComponentRegistry::Get();
    reg.Register<StatsWindow>();
    reg.Register<AchievementWindow>();
    reg.Register<RecordsRowView>();
    // The value paths are built from the constants Refresh uses, such as
    // "Root/BG/Rows/PlayTime/txtValue", so a new entry in ROW_NAMES is declared without a change
    // here.
    std::vector<ControlPath> stats = {{StatsWindow::CLOSE_PATH, "Button"}};
    for (const char* row : StatsWindow::ROW_NAMES)
        stats.push_back({std::string(StatsWindow::ROWS_PATH) + "/" + row + "/txtValue", "Text"});
    WindowControls::Declare("StatsWindow", stats);
    WindowControls::Declare(
        "AchievementWindow",
        {{AchievementWindow::CLOSE_PATH, "Button"},
         {AchievementWindow::SUMMARY_PATH, "Text"},
         {AchievementWindow::SCROLL_PATH, "ScrollRect"},
         {std::string(AchievementWindow::LIST_PATH) + "/" + AchievementWindow::ITEM, "Image"}});
}

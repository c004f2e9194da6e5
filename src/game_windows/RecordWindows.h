#pragma once
// The player's records: the statistics window, the achievements list, the
// settings row that opens them ("RecordsRow") and the notice shown when an
// achievement is reached.

#include <string>
#include <vector>

#include "core/Send.h"
#include "core/Singleton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class RefAchievement;

class StatsWindow : public BaseWindowWrapper<StatsWindow> {
    ENG_COMPONENT(StatsWindow)

    StatsWindow() = default;
    StatsWindow(const StatsWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* CLOSE_PATH = "Root/BG/btnClose";
    // One row per record, each with its value in "txtValue".
    static constexpr const char* ROWS_PATH = "Root/BG/Rows";
    static constexpr const char* ROW_NAMES[] = {
        "PlayTime", "GoldEarned", "GoldOffline", "Purchases", "Taps", "Ads", "BestIncome", "Days"};

    eng::Handle<eng::Button> btnClose;

    void OnCloseClick();
    // The records as they stand.
    void Refresh();
    // "H:MM:SS", hours unbounded: the same in every language.
    static std::string PlayTimeText(double seconds);

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    void OnStatsChange(ObjArray& objs);
    MsgConnections msgs_;
};

class AchievementWindow : public BaseWindowWrapper<AchievementWindow> {
    ENG_COMPONENT(AchievementWindow)

    AchievementWindow() = default;
    AchievementWindow(const AchievementWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* CLOSE_PATH = "Root/BG/btnClose";
    static constexpr const char* SUMMARY_PATH = "Root/BG/txtSummary";
    static constexpr const char* SCROLL_PATH = "Root/BG/Scroll View";
    static constexpr const char* LIST_PATH = "Root/BG/Scroll View/Viewport/List";
    // The hidden template of a row, copied once per achievement as "Ach_<id>".
    static constexpr const char* ITEM = "AchItem";
    static constexpr const char* REACHED_COLOR = "#DFF5E3";
    static constexpr const char* OPEN_COLOR = "#FFFFFF";

    eng::Handle<eng::Button> btnClose;
    eng::Handle<eng::Text> txtSummary;

    void OnCloseClick();
    void Refresh();
    // What a row asks, in the current language ("Purchases: 100").
    static std::string GoalText(const RefAchievement& row);
    // "37 / 100", or "Reached".
    static std::string ProgressText(const RefAchievement& row);

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    void MakeItems();
    void OnChange(ObjArray& objs);
    struct Item {
        int id = 0;
        eng::Handle<eng::Node> node;
    };
    std::vector<Item> items_;
    MsgConnections msgs_;
};

// The settings window's row of two buttons; it wires them itself, so the
// settings window needs no code of ours.
class RecordsRowView : public eng::Component {
    ENG_COMPONENT(RecordsRowView)

    static constexpr const char* STATS_PATH = "btnStats";
    static constexpr const char* ACHIEVEMENTS_PATH = "btnAchievements";

    void Awake() override;
};

// "Achievement reached: <name>", through the one-line notice.
class AchievementNotice : public Singleton<AchievementNotice> {
  public:
    static constexpr const char* kText = "Achievement reached: {0}";
    void Init();
    void OnAchievementReached(ObjArray& objs);
    int shown() const { return shown_; }

  private:
    MsgConnections msgs_;
    int shown_ = 0;
};

// Makes the record windows and the settings row loadable from their assets.
void RegisterRecordWindows();

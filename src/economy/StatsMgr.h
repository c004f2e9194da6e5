#pragma once
// The player's records: play time, gold earned (and how much of it came in
// while away), purchases, taps on the world, ads watched, the best income per
// second and the days played on. Pure bookkeeping on the bus; every count
// lives under a key of its own, written when it changes. Each change is told
// as StatsChange with the achievement kind it feeds.

#include <cstdint>
#include <string_view>

#include "core/Send.h"
#include "core/Singleton.h"
#include "data/RefEnums.h"

class StatsMgr : public Singleton<StatsMgr> {
  public:
    static constexpr std::string_view PLAY_SECONDS = "Stats_PlaySeconds";
    static constexpr std::string_view GOLD_EARNED = "Stats_GoldEarned";
    static constexpr std::string_view GOLD_OFFLINE = "Stats_GoldOffline";
    static constexpr std::string_view PURCHASES = "Stats_Purchases";
    static constexpr std::string_view TAPS = "Stats_Taps";
    static constexpr std::string_view ADS = "Stats_Ads";
    static constexpr std::string_view BEST_INCOME = "Stats_BestIncome";
    static constexpr std::string_view DAYS = "Stats_Days";
    // The last calendar day counted, as days since 1970 in local time.
    static constexpr std::string_view LAST_DAY = "Stats_LastDay";

    // Reads the stored counts, counts today, takes the wallet and income as
    // they stand (what came before was counted by the run that made it).
    void Init();
    void InitMsg();
    void ClearMsg() { msgs_.Clear(); }

    // Once per frame: play time runs on real time, paused or sped up alike.
    void Update(double realSeconds);
    void Update();

    double PlaySeconds() const { return m_playSeconds; }
    double GoldEarned() const { return m_goldEarned; }
    double GoldOffline() const { return m_goldOffline; }
    std::int64_t Purchases() const { return m_purchases; }
    std::int64_t Taps() const { return m_taps; }
    std::int64_t Ads() const { return m_ads; }
    double BestIncome() const { return m_bestIncome; }
    int Days() const { return m_days; }

    // The count an achievement kind measures that lives here; 0 for the
    // kinds the world measures (scenes, levels).
    double ValueOf(AchievementKind kind) const;

    // Local calendar day of a Unix time.
    static std::int64_t DayOf(std::int64_t unixSeconds);

    void OnGoldChange(ObjArray& objs);
    void OnTaskUpgrade(ObjArray& objs);
    void OnWorldTap(ObjArray& objs);
    void OnAdWatched(ObjArray& objs);
    void OnOfflineCollect(ObjArray& objs);
    void OnRefreshIncomeText(ObjArray& objs);

  private:
    void CountDay();
    void Changed(AchievementKind kind);
    static void StoreAmount(std::string_view key, double value);

    double m_playSeconds = 0.0;
    std::int64_t m_storedSeconds = 0;
    double m_goldEarned = 0.0;
    double m_goldOffline = 0.0;
    std::int64_t m_purchases = 0;
    std::int64_t m_taps = 0;
    std::int64_t m_ads = 0;
    double m_bestIncome = 0.0;
    int m_days = 0;
    std::int64_t m_lastDay = 0;
    // The wallet as last seen: gains are what it rose by since.
    double m_lastGold = 0.0;
    ObjArray m_changeArgs;
    MsgConnections msgs_;
};

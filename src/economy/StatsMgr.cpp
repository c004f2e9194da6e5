/*
 * Restores the player's records from local storage, then keeps them current from bus messages and
 * a per-frame clock. Handlers follow one path: check the value, update the member, store it, and
 * for kinds an achievement measures, send StatsChange. Gold gains are differences between wallet
 * readings, so m_lastGold has to be set before the handlers are connected. Init does this in order
 * and connects them last.
 */
#include "economy/StatsMgr.h"

#include <array>
#include <cmath>
#include <ctime>
#include <string>

#include "core/Format.h"
#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "economy/CurrencyMgr.h"
#include "engine/time/Time.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"

namespace {

// Text that does not parse, and negative, infinite or NaN values, read as 0, so a damaged entry
// restarts that record instead of spoiling later sums.
double ReadAmount(std::string_view key) {
    const std::optional<double> v = Format::ParseDouble(LocalSave::GetString(key, "0"));
    return v && std::isfinite(*v) && *v > 0 ? *v : 0.0;
}

std::int64_t ReadCount(std::string_view key) {
    const std::optional<std::int64_t> v = Format::ParseLong(LocalSave::GetString(key, "0"));
    return v && *v > 0 ? *v : 0;
}

void StoreCount(std::string_view key, std::int64_t value) {
    LocalSave::SetString(key, std::to_string(value));
}

double CurrentIncome() {
    // Without a world the income is 0, which cannot beat a stored record.
    WorldInfo* world = WorldMgr::HasInstance() ? WorldMgr::Instance().CurWorldInfo() : nullptr;
    return world ? world->PerSecondIncome : 0.0;
}

}  // namespace

void StatsMgr::Init() {
    m_storedSeconds = ReadCount(PLAY_SECONDS);
    // Only whole seconds are stored, so the fraction of the previous run is dropped.
    m_playSeconds = static_cast<double>(m_storedSeconds);
    m_goldEarned = ReadAmount(GOLD_EARNED);
    m_goldOffline = ReadAmount(GOLD_OFFLINE);
    m_purchases = ReadCount(PURCHASES);
    m_taps = ReadCount(TAPS);
    m_ads = ReadCount(ADS);
    m_bestIncome = ReadAmount(BEST_INCOME);
    m_days = static_cast<int>(ReadCount(DAYS));
    m_lastDay = ReadCount(LAST_DAY);
    // The starting balance is the baseline and not a gain: starting at 500 and rising to 520
    // counts 20.
    m_lastGold = CurrencyMgr::Instance().Gold();
    m_changeArgs.resize(1);
    CountDay();
    // The handler ignores its argument; calling it directly takes the present income into the
    // record before any message arrives.
    OnRefreshIncomeText(m_changeArgs);
    InitMsg();
}

void StatsMgr::InitMsg() {
    // Dropping old connections first keeps a second Init from counting every message twice.
    msgs_.Clear();
    msgs_.Add<&StatsMgr::OnGoldChange>(SendType::GoldChange, this);
    msgs_.Add<&StatsMgr::OnTaskUpgrade>(SendType::TaskUpgrade, this);
    // A release without a drag is a tap on the world.
    msgs_.Add<&StatsMgr::OnWorldTap>(SendType::OpenClickSpeedUp, this);
    msgs_.Add<&StatsMgr::OnAdWatched>(SendType::AdWatched, this);
    msgs_.Add<&StatsMgr::OnOfflineCollect>(SendType::OfflineCollect, this);
    msgs_.Add<&StatsMgr::OnRefreshIncomeText>(SendType::RefreshIncomeText, this);
}

void StatsMgr::Update() {
    Update(static_cast<double>(eng::Time::unscaledDeltaTime()));
}

void StatsMgr::Update(double realSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(realSeconds > 0)) return;
    m_playSeconds += realSeconds;
    const auto whole = static_cast<std::int64_t>(m_playSeconds);
    // From 59.99, a step of 0.005 writes nothing; a further 0.01 reaches 60.005 and stores 60.
    if (whole == m_storedSeconds) return;
    // Whole seconds only: a write per frame would buy nothing.
    m_storedSeconds = whole;
    StoreCount(PLAY_SECONDS, whole);
    // Playing past midnight starts another day.
    CountDay();
}

void StatsMgr::CountDay() {
    const std::int64_t today = DayOf(TimeMgr::GetTimeStamp(true));
    // With no day counted yet, m_lastDay means nothing, so both date checks are skipped and the
    // first start always counts.
    if (m_days > 0 && today == m_lastDay) return;
    // A clock set back counts no new day, and a day is counted once.
    if (m_days > 0 && today < m_lastDay) return;
    m_lastDay = today;
    ++m_days;
    StoreCount(LAST_DAY, today);
    StoreCount(DAYS, m_days);
    Changed(AchievementKind::Days);
}

std::int64_t StatsMgr::DayOf(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // Days since 1970 of the local date, from its civil calendar fields.
    const int y = local.tm_year + 1900 - (local.tm_mon < 2 ? 1 : 0);
    // Integer division rounds toward zero, so negative years are shifted by 399 to round down to
    // their 400-year block.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int m = local.tm_mon + 1;
    // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year block has 146097 days. For 1 January 1970, era 4 and doe 135080 make 719468, so
    // the result is 0.
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

void StatsMgr::OnGoldChange(ObjArray&) {
    // The wallet itself, not the message: a capped payment is told twice and
    // the unlock window's announcement carries nothing.
    const double gold = CurrencyMgr::Instance().Gold();
    const double gain = gold - m_lastGold;
    // The baseline moves on a loss too: going from 100 to 40 and then 70 counts 30, though the
    // wallet is still below 100.
    m_lastGold = gold;
    if (!(gain > 0) || !std::isfinite(gain)) return;
    m_goldEarned += gain;
    StoreAmount(GOLD_EARNED, m_goldEarned);
    Changed(AchievementKind::GoldEarned);
}

void StatsMgr::OnTaskUpgrade(ObjArray&) {
    ++m_purchases;
    StoreCount(PURCHASES, m_purchases);
    Changed(AchievementKind::Purchases);
}

void StatsMgr::OnWorldTap(ObjArray&) {
    ++m_taps;
    StoreCount(TAPS, m_taps);
    Changed(AchievementKind::Taps);
}

void StatsMgr::OnAdWatched(ObjArray&) {
    ++m_ads;
    StoreCount(ADS, m_ads);
    Changed(AchievementKind::Ads);
}

void StatsMgr::OnOfflineCollect(ObjArray& objs) {
    const double paid = Arg<double>(objs, 0);
    if (!(paid > 0) || !std::isfinite(paid)) return;
    // No StatsChange follows, because ValueOf has no kind that reads offline gold.
    m_goldOffline += paid;
    StoreAmount(GOLD_OFFLINE, m_goldOffline);
}

void StatsMgr::OnRefreshIncomeText(ObjArray&) {
    const double income = CurrentIncome();
    // The record only rises; a drop in income leaves it and its stored text untouched.
    if (!(income > m_bestIncome) || !std::isfinite(income)) return;
    m_bestIncome = income;
    StoreAmount(BEST_INCOME, m_bestIncome);
    Changed(AchievementKind::Income);
}

double StatsMgr::ValueOf(AchievementKind kind) const {
    switch (kind) {
        case AchievementKind::Income:
            return m_bestIncome;
        case AchievementKind::GoldEarned:
            return m_goldEarned;
        case AchievementKind::Purchases:
            return static_cast<double>(m_purchases);
        case AchievementKind::Taps:
            return static_cast<double>(m_taps);
        case AchievementKind::Ads:
            return static_cast<double>(m_ads);
        case AchievementKind::Days:
            return m_days;
        default:
            return 0.0;
    }
}

void StatsMgr::Changed(AchievementKind kind) {
    // One array for every change: gold rises each second.
    if (m_changeArgs.size() != 1) m_changeArgs.resize(1);
    m_changeArgs[0] = kind;
    Send::SendMsg(SendType::StatsChange, m_changeArgs);
}

void StatsMgr::StoreAmount(std::string_view key, double value) {
    // Gold is whole and written each second: on the stack, as the wallet does.
    std::array<char, 400> text{};
    // The largest finite double has 309 digits, so 400 characters hold any whole amount. A
    // fraction, or a length that does not fit, goes through Format::Text.
    const size_t n = value == std::floor(value) ? Format::NumberTo(text, value, "0") : 0;
    if (n > 0 && n <= text.size())
        LocalSave::SetString(key, std::string_view(text.data(), n));
    else
        LocalSave::SetString(key, Format::Text(value));
}

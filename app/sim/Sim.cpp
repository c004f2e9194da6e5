#include "Sim.h"

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "ads_analytics/AdManager.h"
#include "ads_analytics/MyAdManager.h"
#include "ads_analytics/TestAdNetwork.h"
#include "core/Random.h"
#include "core/Send.h"
#include "core/Singleton.h"
#include "core/ToolMgr.h"
#include "data/RefAchievement.h"
#include "economy/AchievementMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "economy/StatsMgr.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/AppContext.h"
#include "engine/store/PrefStore.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game_windows/OfflineWindow.h"
#include "game_windows/UpgradeWindow.h"
#include "launch/Launch.h"
#include "window_framework/WindowMgr.h"
#include "world/BaseSceneInfo.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"

namespace sim {

std::optional<Policy> ParsePolicy(const std::string& text) {
    if (text == "greedy") return Policy::Greedy;
    if (text == "cheapest") return Policy::Cheapest;
    if (text == "random") return Policy::Random;
    return std::nullopt;
}

const char* PolicyName(Policy policy) {
    switch (policy) {
        case Policy::Greedy:
            return "greedy";
        case Policy::Cheapest:
            return "cheapest";
        case Policy::Random:
            return "random";
    }
    return "?";
}

namespace {

namespace fs = std::filesystem;

// 2027-01-15 12:00:00 UTC: a fixed start keeps runs comparable.
constexpr std::int64_t kStartUnixMicros = 1'800'000'000LL * 1'000'000;
// Zero-income purchases (furniture) are bought once they cost no more than
// this many seconds of income.
constexpr double kCheapSeconds = 60.0;
// The bot holds its gold for a scene unlock that this many seconds of
// income would reach.
constexpr double kSaveSeconds = 300.0;
// The flying reward stays about this long when nobody taps it (entry,
// 30 s of drifting, exit).
constexpr double kFlyOnScreen = 32.0;
// The tutorial's first finger shows a moment after the start; a new player
// waits this long for it before buying on their own.
constexpr double kFirstFingerWait = 3.0;

// The longest stretch of play run as one frame.
constexpr int kMostSkipSeconds = 60;
// Seconds of play between commits of the store.
constexpr double kCommitSeconds = 60.0;

// Unix time = the fixed start + frame-clock time + time spent away.
class SimWallClock : public eng::WallClock {
  public:
    explicit SimWallClock(std::shared_ptr<eng::ManualClock> clock) : clock_(std::move(clock)) {}
    std::int64_t UnixMicros() const override {
        return kStartUnixMicros + away_ + std::llround(clock_->Now() * 1e6);
    }
    void Away(double seconds) { away_ += std::llround(seconds * 1e6); }

  private:
    std::shared_ptr<eng::ManualClock> clock_;
    std::int64_t away_ = 0;
};

class ErrorSink : public eng::LogSink {
  public:
    void Write(eng::LogLevel level, std::string_view message) override {
        if (level != eng::LogLevel::Error) return;
        ++count;
        if (first.size() < 20) first.emplace_back(message);
    }
    long count = 0;
    std::vector<std::string> first;
};

// What the unlock window does for the world: remembers the scene offered.
class Prompt : public ISceneUnlockPrompt {
  public:
    bool IsOpen() const override { return scene != nullptr; }
    void Open(BaseSceneInfo& s) override { scene = &s; }
    void Close() override { scene = nullptr; }
    BaseSceneInfo* scene = nullptr;
};

struct Option {
    TaskInfo* task = nullptr;
    bool extra = false;
    double price = 0.0;
    double gain = 0.0;  // income per second it adds
};

const char* SceneName(int index) {
    static const char* names[] = {"Home", "Exercise", "Rank", "Battle"};
    return index >= 0 && index < 4 ? names[index] : "?";
}

class Simulation {
  public:
    Simulation(const SimOptions& options, const Progress& progress)
        : opt_(options), progress_(progress), rng_(options.seed) {
        result_.options = options;
    }

    SimResult Run() {
        const auto wallStart = std::chrono::steady_clock::now();
        if (!PrepareData()) return std::move(result_);
        Random::Seed(static_cast<std::uint32_t>(opt_.seed));
        errors_ = std::make_shared<ErrorSink>();
        eng::Log::ClearSinks();
        eng::Log::AddSink(errors_);

        clock_ = std::make_shared<eng::ManualClock>();
        wall_ = std::make_shared<SimWallClock>(clock_);
        const double total = opt_.hours * 3600.0;
        const double dt = 1.0 / opt_.fps;
        const double session = opt_.awayMinutes > 0 ? opt_.sessionMinutes * 60.0 : total + 1.0;

        if (!Boot()) return Finish(wallStart);
        result_.notation = opt_.notation.value_or(ToolMgr::Instance().notation);
        RecordInitial();
        double sessionPlayed = 0.0;
        bool settle = true;
        while (play_ < total - 1e-9) {
            const int frames = settle ? 1 : Quiet(dt, total, session, sessionPlayed);
            marks_.clear();
            for (int i = 0; i < frames; ++i) {
                clock_->Advance(dt);
                marks_.push_back(clock_->Now());
                play_ += dt;
                sessionPlayed += dt;
            }
            engine_->Frame(marks_);
            result_.stats.frames += 1;
            // What a skipped stretch ends on may start timers that have not
            // ticked yet: one plain frame lets them show before the next skip.
            settle = frames > 1 || !opt_.step;
            Step(dt);
            if (play_ >= nextMinute_ * 60.0 - 1e-9) Minute();
            if (sessionPlayed >= session - 1e-9 && play_ < total - 1e-9) {
                sessionPlayed = 0.0;
                settle = true;
                Leave();
                if (!Boot()) break;
            }
        }
        Quit();
        return Finish(wallStart);
    }

  private:
    // ---- skipping ahead

    // How many frames of `dt` can run as one with the report unchanged:
    // none of the game's timers, routines or tweens falls due before the
    // last of them (those only drawn do not count: nothing is shown), nor
    // any moment the bot watches (a minute's row, the end of a session, the
    // flying reward's time on screen, the first finger). Income seconds are
    // passed over while the gold stays short of what the bot acts at and of
    // the next goal of gold earned. Not with adverts, whose countdowns the
    // bot races.
    int Quiet(double dt, double total, double session, double sessionPlayed) {
        if (!opt_.step || opt_.exact || opt_.ads) return 1;
        if (WindowMgr::Instance().IsOpen("OfflineWindow") || !AdFree()) return 1;
        WorldInfo& world = World();
        const int seconds = IncomeSecondsBefore(skipBelow_);
        const int window = static_cast<int>(std::lround(seconds / dt));
        upcomingMarks_.clear();
        double now = clock_->Now();
        for (int i = 0; i < window; ++i) upcomingMarks_.push_back(now += dt);
        eng::TimeState& time = engine_->time();
        time.DeltasFor(upcomingMarks_, upcoming_);
        int frames = engine_->FramesBeforeDue(upcoming_, &world.incomeTimer);
        const std::span<const float> ahead = std::span<const float>(upcoming_).first(frames);
        if (const int paid = world.incomeTimer.DueIn(ahead, time.timeScale, seconds)) frames = paid;
        if (const eng::Tweens* tweens = eng::Tweens::Find())
            frames = std::min(frames, tweens->FramesBeforeDue(ahead.first(frames), time.timeScale,
                                                              engine_->scenes().presenting()));
        // The bot's own moments, added up as the frames would.
        double p = play_, played = sessionPlayed;
        for (int i = 1; i <= frames; ++i) {
            p += dt;
            played += dt;
            const bool due =
                p >= total - 1e-9 || p >= nextMinute_ * 60.0 - 1e-9 || played >= session - 1e-9 ||
                (flyShownAt_ >= 0 && p - flyShownAt_ >= kFlyOnScreen) ||
                (!GuideMgr::Instance().IsGuideOver() && p - bootedAt_ >= kFirstFingerWait &&
                 play_ - bootedAt_ < kFirstFingerWait);
            if (due) return i;
        }
        return std::max(1, frames);
    }

    // Income seconds (at most kMostSkipSeconds) until the gold reaches
    // `below`, paid as the game pays them; 1 when the bot may act on the next.
    // A goal of gold earned reached inside a stretch would be timed at its
    // end: the stretch ends no later than the payment that may reach it.
    int IncomeSecondsBefore(double below) {
        if (!GuideMgr::Instance().IsGuideOver()) return 1;
        const double f = WorldMgr::Instance().DoubleIncomeOpen() ? 2.0 : 1.0;
        const double income = f * WorldMgr::Instance().PerSecondIncome();
        double gold = Gold();
        // Counted a little generous, so that rounding ends a stretch early, never late.
        double earned = StatsMgr::HasInstance()
                            ? StatsMgr::Instance().ValueOf(AchievementKind::GoldEarned)
                            : 0.0;
        const double goal = NextEarnedGoal();
        int n = 0;
        while (n < kMostSkipSeconds && gold < below && earned < goal) {
            gold += income;
            earned += income * (1.0 + 1e-9);
            ++n;
        }
        return std::max(1, n);
    }

    double NextEarnedGoal() {
        double next = std::numeric_limits<double>::infinity();
        for (const auto& [id, row] : RefAchievement::cacheMap)
            if (row->Kind == AchievementKind::GoldEarned &&
                !AchievementMgr::Instance().IsReached(id))
                next = std::min(next, row->Target);
        return next;
    }

    // ---- the game process

    bool PrepareData() {
        std::error_code ec;
        if (opt_.dataDir.empty()) {
            std::string tmpl = (fs::temp_directory_path(ec) / "cowbell-sim-XXXXXX").string();
            if (!mkdtemp(tmpl.data())) {
                result_.error = "cannot make a temporary data folder";
                return false;
            }
            dataDir_ = tmpl;
            ownDir_ = true;
        } else {
            dataDir_ = opt_.dataDir;
            fs::create_directories(dataDir_, ec);
            if (ec) {
                result_.error = "cannot make " + dataDir_ + ": " + ec.message();
                return false;
            }
        }
        return true;
    }

    bool Boot() {
        eng::EngineConfig cfg;
        cfg.clock = clock_;
        cfg.wall = wall_;
        engine_ = std::make_unique<eng::Engine>(cfg);
        engine_->scenes().SetPresenting(opt_.exact);
        eng::PrefStore::Options o;
        o.path = (fs::path(dataDir_) / "prefs.sqlite3").string();
        o.durable = false;
        o.takeBackup = false;
        auto opened = eng::PrefStore::Open(o);
        if (!opened) {
            result_.error = "store: " + opened.error();
            engine_.reset();
            return false;
        }
        store_ = std::move(*opened);
        engine_->Adopt(store_);
        engine_->Emplace<eng::AppContext>(eng::AppContext{dataDir_, {}});
        // The store is read back only at the next start (after Quit's
        // commit), and the game reads what it wrote from memory: a commit a
        // minute of play keeps the file close without paying for one a frame.
        nextCommit_ = play_;
        engine_->AddSystem(eng::Phase::Commit, [this, s = store_] {
            if (play_ < nextCommit_) return;
            s->Commit();
            nextCommit_ = play_ + kCommitSeconds;
        });
        RegisterGameScenes(*engine_);
        if (!engine_->scenes().LoadScene("Main")) {
            result_.error = "the game scene does not load";
            return false;
        }
        // The first frame runs the start-up.
        clock_->Advance(1.0 / opt_.fps);
        engine_->Frame();
        play_ += 1.0 / opt_.fps;

        WorldMgr::Instance().SetUnlockPrompt(&prompt_);
        // Goals granted by the start itself, then each as it is reached.
        for (const auto& [id, row] : RefAchievement::cacheMap)
            if (AchievementMgr::Instance().IsReached(id)) RecordAchievement(id);
        achievementMsgs_.Clear();
        achievementMsgs_.Add<&Simulation::OnAchievementReached>(SendType::AchievementReached, this);
        bootedAt_ = play_;
        skipBelow_ = priceBelow_;
        flyShownAt_ = -1.0;
        adPending_ = false;
        return true;
    }

  public:
    void OnAchievementReached(ObjArray& objs) { RecordAchievement(Arg<int>(objs, 0)); }

  private:
    void RecordAchievement(int id) {
        for (const auto& a : result_.achievements)
            if (a.id == id) return;
        const auto* row = RefAchievement::cacheMap.find(id);
        result_.achievements.push_back({id, row ? (*row)->Name : std::string("?"), play_});
    }

    void Quit() {
        achievementMsgs_.Clear();
        if (!engine_) return;
        engine_->SendQuit();
        eng::FlushDestroyed();
        store_->Commit();
        engine_.reset();
        ISingleton::ResetAll();
        store_.reset();
        prompt_.scene = nullptr;
    }

    void Leave() {
        Quit();
        wall_->Away(opt_.awayMinutes * 60.0);
    }

    SimResult Finish(std::chrono::steady_clock::time_point wallStart) {
        Quit();
        if (deadSince_ >= 0) CloseDead(play_);
        result_.stats.playSeconds = play_;
        result_.stats.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (errors_) {
            result_.stats.errors = errors_->count;
            result_.firstErrors = errors_->first;
            eng::Log::RemoveSink(errors_);
        }
        if (ownDir_) {
            std::error_code ec;
            fs::remove_all(dataDir_, ec);
        }
        return std::move(result_);
    }

    // ---- the player

    WorldInfo& World() { return *WorldMgr::Instance().GetCurWorldInfo(); }
    double Gold() { return CurrencyMgr::Instance().Gold(); }

    void Step(double dt) {
        CloseAds();
        FlyingReward();
        OfflineAdDone();
        Offline();
        if (opt_.ads && !adPending_ && !WorldMgr::Instance().DoubleIncomeOpen() && AdFree()) {
            // The HUD's double-income button.
            Watch(AdType::FreeGold,
                  [] { Send::SendMsg(SendType::OpenDoubleIncome, ObjArray{true}); });
        }
        if (FollowTutorial()) {
            // What the finger asked for changes what is worth buying next.
            skipBelow_ = priceBelow_ = 0.0;
            lastGold_ = -1.0;
            return;
        }
        const double gold = Gold();
        if (gold != lastGold_ && gold >= priceBelow_ && gold < skipBelow_) {
            // A price passed where the bot would still wait: it looks on to
            // the next price, as if it had looked at this one.
            priceBelow_ = *std::upper_bound(prices_.begin(), prices_.end(), gold);
            lastGold_ = gold;
        }
        if (gold != lastGold_ && gold >= skipBelow_) {
            skipBelow_ = 0.0;
            Decide();
            lastGold_ = Gold();
        }
        (void)dt;
    }

    // ---- the tutorial, followed as a new player does: the finger's tap first

    // True when this frame belongs to the tutorial: the bot tapped what the
    // finger points at, or waits for it (the first finger, or gold for the
    // purchase it points at).
    bool FollowTutorial() {
        GuideMgr& guide = GuideMgr::Instance();
        if (guide.IsGuideOver()) return false;
        bool acted = false;
        // One step may start the next at once (a tab step, then its list).
        for (int i = 0; i < GuideMgr::GUIDE_COUNT; ++i) {
            const bool showing = guide.IsInGuide() || guide.isStop;
            if (!showing) {
                if (!acted && !guide.CheckTheGuideIsOver(GuideType::FirstUnlock))
                    return play_ - bootedAt_ < kFirstFingerWait;
                return acted;
            }
            const GuideType step = guide.CurGuideType();
            const bool stopped = guide.isStop;
            const int list = guide.GetInWindow();
            if (list >= 0 && World().CurSelectIndex != list) {
                // The finger waits on its own list: go back to it.
                if (!TapTab(list)) return acted;
            } else {
                switch (TapFinger(step)) {
                    case Tap::Done:
                        break;
                    case Tap::Wait:
                        return true;
                    case Tap::Nothing:
                        return acted;
                }
            }
            acted = true;
            if (guide.CurGuideType() == step && guide.IsInGuide() && stopped == guide.isStop)
                return true;  // the step goes on: the next frame looks again
        }
        return acted;
    }

    enum class Tap { Done, Wait, Nothing };

    Tap TapFinger(GuideType step) {
        switch (step) {
            case GuideType::FirstUnlock:
                return BuyNth(UpgradeType::Exercise, 0, false);
            case GuideType::SecondUnlock:
                return BuyNth(UpgradeType::Exercise, 1, false);
            case GuideType::FurnitureUnlock:
                return BuyNth(UpgradeType::Home, 0, false);
            case GuideType::ExtraUnlock:
                return BuyNth(UpgradeType::Supplementary, 0, true);
            case GuideType::ClickHome:
                return TapTab(static_cast<int>(UpgradeType::Home)) ? Tap::Done : Tap::Nothing;
            case GuideType::ClickExtra:
                return TapTab(static_cast<int>(UpgradeType::Supplementary)) ? Tap::Done
                                                                            : Tap::Nothing;
            case GuideType::ClickRank:
                return TapTab(static_cast<int>(UpgradeType::Rank)) ? Tap::Done : Tap::Nothing;
            case GuideType::RankUnlock: {
                BaseSceneInfo* rank = World().GetSceneInfo(UpgradeType::Rank);
                if (!rank || rank->IsUnlock()) return Tap::Nothing;
                if (Gold() < rank->GetUnlockCost()) return Hold();
                UnlockScene(*rank);
                return Tap::Done;
            }
            case GuideType::None:
                break;
        }
        return Tap::Nothing;
    }

    // The item the finger points at: the n-th of a list (its extra level on
    // the extras list). A step whose item is already bought cannot end:
    // the player plays on.
    Tap BuyNth(UpgradeType type, size_t n, bool extra) {
        const std::vector<TaskInfo*>* list = World().GetTaskMgr().GetTaskList(type);
        if (!list || list->size() <= n) return Tap::Nothing;
        TaskInfo* t = (*list)[n];
        if (extra ? t->ExtraIsMax() : (t->Level > 0 || t->State != TaskState::Lock_CanUnlock))
            return Tap::Nothing;
        const double price = extra ? t->GetExtraCost() : t->GetCost();
        if (Gold() < price) return Hold();
        Buy({t, extra, price, 0.0});
        return Tap::Done;
    }

    // Short of gold for what the finger shows: a player saves for it while
    // the gym earns.
    Tap Hold() { return WorldMgr::Instance().PerSecondIncome() > 0 ? Tap::Wait : Tap::Nothing; }

    // A tab of the upgrade panel, through its button.
    bool TapTab(int index) {
        UpgradeWindow* w = UpgradeWindow::Instance();
        eng::Node* tabs = w ? w->node()->Find("Root/Item Bar/SelectRoot") : nullptr;
        eng::Node* tab = tabs ? tabs->GetChild(index) : nullptr;
        eng::Button* button = tab ? tab->GetComponent<eng::Button>() : nullptr;
        if (!button) return false;
        button->onClick.Invoke();
        return true;
    }

    bool AdFree() {
        TestAdNetwork* net = AdManager::Instance().testNetwork();
        return !net || net->Showing() == TestAdNetwork::Format::None;
    }

    // The windows pass no failure callback; the bot's own bookkeeping does.
    bool Watch(AdType type, std::function<void()> reward, std::function<void()> failed = {}) {
        if (!MyAdManager::IsRewardADReady()) return false;
        adPending_ = true;
        ++result_.stats.rewardedAds;
        MyAdManager::ShowRewardAD(
            type,
            [this, reward = std::move(reward)] {
                adPending_ = false;
                reward();
            },
            [this, failed = std::move(failed)] {
                adPending_ = false;
                if (failed) failed();
            });
        return true;
    }

    // Watches rewarded ads to the end; closes interstitials as soon as allowed.
    void CloseAds() {
        TestAdNetwork* net = AdManager::Instance().testNetwork();
        if (!net) return;
        const auto showing = net->Showing();
        if (showing == TestAdNetwork::Format::None) {
            interstitialSeen_ = false;
            return;
        }
        if (showing == TestAdNetwork::Format::Interstitial && !interstitialSeen_) {
            interstitialSeen_ = true;
            ++result_.stats.interstitials;
        }
        const bool done =
            showing == TestAdNetwork::Format::Rewarded ? net->Remaining() <= 0.0f : true;
        if (done && net->CanClose()) net->Close();
    }

    // Stands in for the flying object: shown while the boost manager says
    // so and the world earns; tapped at once when the bot takes ads, else
    // left to fly off.
    void FlyingReward() {
        BoostMgr& boost = BoostMgr::Instance();
        if (!boost.IsShowFly()) {
            flyShownAt_ = -1.0;
            return;
        }
        if (flyShownAt_ < 0) {
            if (WorldMgr::Instance().FlyGold() <= 0) return;
            flyShownAt_ = play_;
            ++result_.stats.flyingRewards;
        }
        if (opt_.ads && !adPending_ && AdFree()) {
            std::vector<int> kinds{0, 1};  // coin, speed boost
            if (WorldMgr::Instance().BoostOpen()) kinds.pop_back();
            // The bot's own draw: the game's source also feeds the characters'
            // wandering, which runs only in the exact mode.
            const int kind =
                kinds[std::uniform_int_distribution<size_t>(0, kinds.size() - 1)(rng_)];
            const double reward = WorldMgr::Instance().FlyGold();
            Send::SendMsg(SendType::HideFlyReward);
            if (kind == 0) {
                Watch(AdType::FreeGold, [reward] {
                    CurrencyMgr::Instance().AddCoin(reward);
                    Send::SendMsg(SendType::ShowFlyEffect,
                                  ObjArray{CurrencyType::Cash, glm::vec3(0.0f), 20});
                });
            } else {
                Watch(AdType::DoubleSpeed,
                      [] { Send::SendMsg(SendType::OpenBoost, ObjArray{true}); });
            }
            return;
        }
        if (play_ - flyShownAt_ >= kFlyOnScreen) Send::SendMsg(SendType::HideFlyReward);
    }

    // Collects what the offline window offers, doubled by an ad when the bot takes ads.
    // Taps the offline window's buttons: the ad for double when the bot
    // takes ads (the plain button if the ad does not pay), else the plain one.
    void Offline() {
        if (!WindowMgr::Instance().IsOpen("OfflineWindow")) {
            offlineTapped_ = false;
            offlineOpenedAt_ = -1.0;
            return;
        }
        OfflineWindow* w = OfflineWindow::Instance();
        if (!w || adPending_) return;
        const double before = Gold();
        const double reward = w->reward;
        if (offlineOpenedAt_ < 0) offlineOpenedAt_ = play_;
        // The ad may still be loading right after a start: give it a few seconds.
        if (opt_.ads && !offlineTapped_ && !MyAdManager::IsRewardADReady() &&
            play_ - offlineOpenedAt_ < 5.0)
            return;
        if (opt_.ads && !offlineTapped_ && MyAdManager::IsRewardADReady() && w->btnAD) {
            offlineTapped_ = true;
            adPending_ = true;
            ++result_.stats.rewardedAds;
            w->btnAD->onClick.Invoke();
            offlineAd_ = true;
            offlineReward_ = reward;
            return;
        }
        if (w->btnClose) w->btnClose->onClick.Invoke();
        result_.offline.push_back({play_, reward, Gold() - before});
    }

    // The offline window closes itself after the ad's payout.
    void OfflineAdDone() {
        if (!offlineAd_ || WindowMgr::Instance().IsOpen("OfflineWindow")) return;
        offlineAd_ = false;
        adPending_ = false;
        result_.offline.push_back({play_, offlineReward_, 2 * offlineReward_});
    }

    std::vector<Option> Options() {
        std::vector<Option> out;
        TaskMgr& tasks = World().GetTaskMgr();
        for (int s = 0; s < World().SceneCount(); ++s) {
            BaseSceneInfo* scene = World().GetSceneInfo(s);
            if (!scene || !scene->IsUnlock()) continue;
            const std::vector<TaskInfo*>* list = tasks.GetTaskList(static_cast<UpgradeType>(s));
            if (!list) continue;
            for (TaskInfo* t : *list) {
                const bool buyable = (t->State == TaskState::Unlock && !t->IsMax()) ||
                                     t->State == TaskState::Lock_CanUnlock;
                if (!buyable) continue;
                const int n = t->GetUpgradeUpCount();
                const double bonus = 1.0 + 0.05 * t->ExtraLevel;
                out.push_back({t, false, t->GetCost(), t->GetIncomeMul() * n * bonus});
            }
        }
        if (const std::vector<TaskInfo*>* extra = tasks.GetTaskList(UpgradeType::Supplementary))
            for (TaskInfo* t : *extra)
                if (!t->ExtraIsMax())
                    out.push_back(
                        {t, true, t->GetExtraCost(), t->GetIncomeMul() * t->Level * 0.05});
        return out;
    }

    // The next locked scene and its unlock threshold.
    BaseSceneInfo* NextLockedScene() {
        for (int s = 0; s < World().SceneCount(); ++s) {
            BaseSceneInfo* scene = World().GetSceneInfo(s);
            if (scene && !scene->IsUnlock()) return scene;
        }
        return nullptr;
    }

    void Decide() {
        for (int guard = 0; guard < 10000; ++guard) {
            if (BaseSceneInfo* locked = NextLockedScene();
                locked && Gold() >= locked->GetUnlockCost()) {
                UnlockScene(*locked);
                continue;
            }
            std::vector<Option> options = Options();
            const double gold = Gold();
            std::vector<Option> affordable;
            for (const Option& o : options)
                if (gold >= o.price) affordable.push_back(o);
            // Everything bought is the end of the content, not a wait.
            TrackDead(!affordable.empty() || options.empty());
            const Option* pick =
                affordable.empty() || Saving() ? nullptr : Choose(options, affordable);
            if (!pick) {
                // Nothing changes the choice until the gold reaches the next
                // price at which the bot would act.
                skipBelow_ = NextLook(options);
                return;
            }
            Buy(*pick);
        }
    }

    // The least gold, of the prices ahead, at which Decide would do more than
    // wait: unlock the scene, buy, or end a dead stretch. Between two prices
    // the affordable set stays as it is, and saving or holding, once begun,
    // only holds on as the gold grows, so a price where the bot would still
    // wait is passed over. The prices ahead and the next of them are kept
    // (prices_, priceBelow_): a start sums the income afresh, its last bits
    // may differ, and the bot then goes on from the next price.
    double NextLook(const std::vector<Option>& options) {
        const double gold = Gold();
        BaseSceneInfo* locked = NextLockedScene();
        const double unlock =
            locked ? locked->GetUnlockCost() : std::numeric_limits<double>::infinity();
        std::vector<double>& prices = prices_;
        prices.clear();
        for (const Option& o : options)
            if (o.price > gold && o.price < unlock) prices.push_back(o.price);
        std::sort(prices.begin(), prices.end());
        prices.erase(std::unique(prices.begin(), prices.end()), prices.end());
        prices.push_back(unlock);
        priceBelow_ = prices.front();
        // Every price and gain stays put only while each purchase is one level.
        if (World().GetTaskMgr().GetCurUpgradeCount() != 1) return priceBelow_;
        std::vector<Option> affordable;
        for (const double at : prices) {
            if (at >= unlock) break;
            if (deadSince_ >= 0) return at;
            affordable.clear();
            for (const Option& o : options)
                if (at >= o.price) affordable.push_back(o);
            if (Saving(at)) continue;
            // Only the greedy choice waits with something affordable.
            if (opt_.policy != Policy::Greedy || Choose(options, affordable, at)) return at;
        }
        return unlock;
    }

    // Holding gold for a scene unlock within reach.
    bool Saving() { return Saving(Gold()); }
    bool Saving(double gold) {
        BaseSceneInfo* locked = NextLockedScene();
        if (!locked) return false;
        const double income = WorldMgr::Instance().PerSecondIncome();
        return income > 0 && (locked->GetUnlockCost() - gold) <= income * kSaveSeconds;
    }

    const Option* Choose(const std::vector<Option>& options,
                         const std::vector<Option>& affordable) {
        return Choose(options, affordable, Gold());
    }
    const Option* Choose(const std::vector<Option>& options, const std::vector<Option>& affordable,
                         double gold) {
        const double income = WorldMgr::Instance().PerSecondIncome();
        switch (opt_.policy) {
            case Policy::Cheapest:
                return &*std::min_element(
                    affordable.begin(), affordable.end(),
                    [](const Option& a, const Option& b) { return a.price < b.price; });
            case Policy::Random:
                return &affordable[std::uniform_int_distribution<size_t>(
                    0, affordable.size() - 1)(rng_)];
            case Policy::Greedy:
                break;
        }
        // The item view of the next locked task names the levels it waits
        // for; an attentive player buys towards them first.
        const std::set<const TaskInfo*> wanted = WantedByNextUnlocks();
        const Option* towards = nullptr;
        for (const Option& o : affordable)
            if (!o.extra && wanted.count(o.task) && (!towards || o.price < towards->price))
                towards = &o;
        if (towards) return towards;
        // ... and holds its gold when one of them is within reach.
        for (const Option& o : options)
            if (!o.extra && wanted.count(o.task) && o.price - gold <= income * kSaveSeconds)
                return nullptr;
        const Option* best = nullptr;
        for (const Option& o : affordable) {
            if (o.gain <= 0) {
                // Furniture earns nothing; bought once it is small change.
                if (o.price <= income * kCheapSeconds) return &o;
                continue;
            }
            if (!best || o.gain / o.price > best->gain / best->price) best = &o;
        }
        return best;
    }

    // Tasks whose levels hold back the next task of an unlocked scene.
    std::set<const TaskInfo*> WantedByNextUnlocks() {
        std::set<const TaskInfo*> out;
        TaskMgr& tasks = World().GetTaskMgr();
        for (int s = 0; s < World().SceneCount(); ++s) {
            BaseSceneInfo* scene = World().GetSceneInfo(s);
            const std::vector<TaskInfo*>* list = tasks.GetTaskList(static_cast<UpgradeType>(s));
            if (!scene || !scene->IsUnlock() || !list) continue;
            for (TaskInfo* t : *list) {
                if (t->State == TaskState::Unlock) continue;
                for (int i = 0; i < static_cast<int>(t->Conditions().size()); ++i)
                    if (!t->ConditionIsComplete(i)) out.insert(Reachable(t->Conditions()[i]));
                break;  // only the first locked task of each list
            }
        }
        return out;
    }

    // A locked task is reached through the first locked task of its list.
    TaskInfo* Reachable(TaskInfo* task) {
        if (task->State == TaskState::Unlock) return task;
        const std::vector<TaskInfo*>* list =
            World().GetTaskMgr().GetTaskList(task->GetUpgradeType());
        if (!list) return task;
        for (TaskInfo* t : *list)
            if (t->State != TaskState::Unlock) return t;
        return task;
    }

    // The purchase exactly as the item views make it.
    void Buy(const Option& o) {
        TaskInfo& t = *o.task;
        if (o.extra) {
            if (Gold() < t.GetExtraCost()) return;
            CurrencyMgr::Instance().MinusCoin(t.GetExtraCost());
            t.UpgradeExtra();
            ++result_.stats.extraPurchases;
            return;
        }
        if (Gold() < t.GetCost()) return;
        const bool first = t.Level == 0;
        const int n = t.GetUpgradeUpCount();
        CurrencyMgr::Instance().MinusCoin(t.GetCost());
        t.Upgrade(n);
        ++result_.stats.purchases;
        if (first) {
            const UpgradeType type = t.GetUpgradeType();
            if (type == UpgradeType::Exercise || type == UpgradeType::Battle) t.SetExerciseTask();
            result_.unlocks.push_back({false, t.refTask->TaskId, EnumName(t.refTask->TaskType),
                                       t.refTask->Name, play_,
                                       WorldMgr::Instance().PerSecondIncome()});
        }
    }

    // The tab, then the unlock window's button.
    void UnlockScene(BaseSceneInfo& scene) {
        const int index = static_cast<int>(scene.GetUpgradeType());
        Send::SendMsg(SendType::SelectScene, ObjArray{index});
        Send::SendMsg(SendType::SetSelectUpgrade, ObjArray{index});
        Send::SendMsg(SendType::RefreshTipName);
        if (prompt_.scene != &scene) return;
        scene.Unlock();
        prompt_.Close();
        Send::SendMsg(SendType::GoldChange);
        result_.unlocks.push_back({true, index, "Scene", SceneName(index), play_,
                                   WorldMgr::Instance().PerSecondIncome()});
    }

    void TrackDead(bool anyAffordable) {
        if (!anyAffordable && deadSince_ < 0) deadSince_ = play_;
        if (anyAffordable && deadSince_ >= 0) CloseDead(play_);
    }
    void CloseDead(double now) {
        const double length = now - deadSince_;
        result_.stats.longestDead = std::max(result_.stats.longestDead, length);
        if (length >= kDeadFloorSeconds) result_.deadStretches.push_back({deadSince_, length});
        deadSince_ = -1.0;
    }

    // ---- recording

    void RecordInitial() {
        for (TaskInfo* t : World().GetTaskMgr().AllTasks())
            result_.tasks.push_back(
                {t->refTask->TaskId, EnumName(t->refTask->TaskType), t->refTask->Name});
        for (int s = 0; s < World().SceneCount(); ++s)
            if (BaseSceneInfo* scene = World().GetSceneInfo(s); scene && scene->IsUnlock())
                result_.unlocks.push_back(
                    {true, s, "Scene", SceneName(s), 0.0, WorldMgr::Instance().PerSecondIncome()});
        for (TaskInfo* t : World().GetTaskMgr().AllTasks())
            if (t->Level > 0)
                result_.unlocks.push_back({false, t->refTask->TaskId,
                                           EnumName(t->refTask->TaskType), t->refTask->Name, 0.0,
                                           WorldMgr::Instance().PerSecondIncome()});
        Minute();
    }

    void Minute() {
        TimelineRow row;
        row.minute = nextMinute_;
        row.gold = Gold();
        row.income = WorldMgr::Instance().PerSecondIncome();
        for (TaskInfo* t : World().GetTaskMgr().AllTasks()) row.tasks += t->Level > 0;
        for (int s = 0; s < World().SceneCount(); ++s)
            if (BaseSceneInfo* scene = World().GetSceneInfo(s)) row.scenes += scene->IsUnlock();
        result_.timeline.push_back(row);
        ++nextMinute_;
        if (progress_) progress_(std::min(1.0, play_ / (opt_.hours * 3600.0)));
    }

    SimOptions opt_;
    Progress progress_;
    SimResult result_;
    std::mt19937_64 rng_;
    std::string dataDir_;
    bool ownDir_ = false;
    std::shared_ptr<ErrorSink> errors_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::shared_ptr<SimWallClock> wall_;
    std::shared_ptr<eng::PrefStore> store_;
    std::unique_ptr<eng::Engine> engine_;
    Prompt prompt_;
    MsgConnections achievementMsgs_;
    std::vector<double> marks_, upcomingMarks_;
    std::vector<float> upcoming_;
    double play_ = 0.0;
    double nextCommit_ = 0.0;
    double bootedAt_ = 0.0;
    int nextMinute_ = 0;
    double lastGold_ = -1.0;
    double skipBelow_ = 0.0;
    // Of the last look: the prices ahead (the unlock last) and the next of them.
    std::vector<double> prices_;
    double priceBelow_ = 0.0;
    double deadSince_ = -1.0;
    double flyShownAt_ = -1.0;
    bool adPending_ = false;
    bool interstitialSeen_ = false;
    bool offlineTapped_ = false;
    bool offlineAd_ = false;
    double offlineOpenedAt_ = -1.0;
    double offlineReward_ = 0.0;
};

}  // namespace

SimResult Run(const SimOptions& options, const Progress& progress) {
    Simulation s(options, progress);
    return s.Run();
}

}  // namespace sim

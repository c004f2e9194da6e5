#pragma once
// The balance simulator: the real game, headless, on a manual clock, played
// by a bot that acts through the calls the item views, the unlock window,
// the flying reward and the offline window make.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class Policy { Greedy, Cheapest, Random };

std::optional<Policy> ParsePolicy(const std::string& text);
const char* PolicyName(Policy policy);

struct SimOptions {
    double hours = 8.0;  // of play (absences are not counted)
    std::uint64_t seed = 1;
    Policy policy = Policy::Greedy;
    bool ads = false;          // accept every rewarded offer
    double awayMinutes = 0.0;  // > 0: leave for this long after every session
    double sessionMinutes = 30.0;
    double fps = 60.0;
    // The exact mode: every frame at `fps`, animators and effects included.
    // Off, nothing only drawn runs (the report is the same, faster).
    bool exact = false;
    std::string dataDir;  // empty: a temporary folder, removed afterwards
};

struct TimelineRow {
    int minute = 0;
    double gold = 0.0;
    double income = 0.0;
    int tasks = 0;
    int scenes = 0;
};

struct UnlockEvent {
    bool scene = false;
    int id = 0;        // task id, or scene index
    std::string kind;  // task type or scene name
    std::string name;
    double seconds = 0.0;  // of play
    double income = 0.0;   // per second, right after the unlock
};

struct AchievementEvent {
    int id = 0;
    std::string name;
    double seconds = 0.0;  // of play
};

struct DeadStretch {
    double start = 0.0;  // seconds of play
    double length = 0.0;
};

struct OfflineVisit {
    double seconds = 0.0;  // of play, at the return
    double offered = 0.0;  // the window's plain amount
    double gold = 0.0;     // paid
};

struct SimStats {
    long purchases = 0;
    long extraPurchases = 0;
    long rewardedAds = 0;
    long interstitials = 0;
    long flyingRewards = 0;
    long errors = 0;
    double playSeconds = 0.0;
    double wallSeconds = 0.0;
    double longestDead = 0.0;
};

struct TaskRef {
    int id = 0;
    std::string kind;
    std::string name;
};

struct SimResult {
    SimOptions options;
    std::vector<TaskRef> tasks;  // table order
    std::vector<TimelineRow> timeline;
    std::vector<UnlockEvent> unlocks;
    std::vector<AchievementEvent> achievements;  // in the order reached
    std::vector<DeadStretch> deadStretches;      // longer than the reported floor
    std::vector<OfflineVisit> offline;
    std::vector<std::string> firstErrors;
    SimStats stats;
    std::string error;  // the run could not start
};

// Fraction of the run done, about once per played minute.
using Progress = std::function<void(double)>;

SimResult Run(const SimOptions& options, const Progress& progress = {});

// Outputs; false with `error` set when the file cannot be written.
bool WriteTimeline(const SimResult& result, const std::string& path, std::string* error);
bool WriteReport(const SimResult& result, const std::string& path, std::string* error);
bool WriteSvg(const SimResult& result, const std::string& path, std::string* error);

// Dead stretches shorter than this are not listed.
inline constexpr double kDeadFloorSeconds = 60.0;

}  // namespace sim

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "Sim.h"

namespace sim {

namespace {

// 1234567 -> "1.23M"; plain below ten thousand.
std::string Amount(double v) {
    static const char* units[] = {"", "K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae"};
    char buf[64];
    if (!std::isfinite(v)) return "inf";
    if (std::fabs(v) < 10000) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    int u = 0;
    double x = v;
    while (std::fabs(x) >= 1000 && u < 9) {
        x /= 1000;
        ++u;
    }
    if (std::fabs(x) >= 1000) {
        std::snprintf(buf, sizeof buf, "%.3g", v);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.2f%s", x, units[u]);
    return buf;
}

// Seconds of play as "h:mm:ss".
std::string Clock(double seconds) {
    const long s = std::lround(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

bool Save(const std::string& path, const std::string& text, std::string* error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

const UnlockEvent* SceneUnlock(const SimResult& r, int index) {
    for (const auto& u : r.unlocks)
        if (u.scene && u.id == index) return &u;
    return nullptr;
}

}  // namespace

bool WriteTimeline(const SimResult& r, const std::string& path, std::string* error) {
    std::ostringstream out;
    out << "minute,gold,income_per_second,tasks_unlocked,scenes_unlocked\n";
    char buf[160];
    for (const auto& row : r.timeline) {
        std::snprintf(buf, sizeof buf, "%d,%.17g,%.17g,%d,%d\n", row.minute, row.gold, row.income,
                      row.tasks, row.scenes);
        out << buf;
    }
    return Save(path, out.str(), error);
}

bool WriteReport(const SimResult& r, const std::string& path, std::string* error) {
    const SimOptions& o = r.options;
    std::ostringstream out;
    char buf[256];
    out << "# Balance run\n\n";
    std::snprintf(buf, sizeof buf, "Policy **%s**, seed %llu, %.4g hours of play, ads %s, %s.\n\n",
                  PolicyName(o.policy), static_cast<unsigned long long>(o.seed), o.hours,
                  o.ads ? "all" : "none",
                  o.awayMinutes > 0 ? ("away " + Amount(o.awayMinutes) + " minutes after every " +
                                       Amount(o.sessionMinutes) + " minutes of play")
                                          .c_str()
                                    : "never away");
    out << buf;
    std::snprintf(buf, sizeof buf,
                  "Simulated %s of play in %.2f s (%.0f game seconds per second, %.4g frames per "
                  "second of play).\n\n",
                  Clock(r.stats.playSeconds).c_str(), r.stats.wallSeconds,
                  r.stats.wallSeconds > 0 ? r.stats.playSeconds / r.stats.wallSeconds : 0.0, o.fps);
    out << buf;

    out << "## Milestones\n\n| Milestone | Play time | Income/s then |\n|---|---|---|\n";
    for (int s = 2; s < 4; ++s) {
        const UnlockEvent* u = SceneUnlock(r, s);
        out << "| " << (s == 2 ? "Rank unlocked" : "Battle unlocked") << " | "
            << (u ? Clock(u->seconds) : std::string("not reached")) << " | "
            << (u ? Amount(u->income) : "") << " |\n";
    }
    const TimelineRow* last = r.timeline.empty() ? nullptr : &r.timeline.back();
    if (last)
        out << "| End | " << Clock(r.stats.playSeconds) << " | " << Amount(last->income)
            << " (gold " << Amount(last->gold) << ", " << last->tasks << " of " << r.tasks.size()
            << " tasks) |\n";
    out << "\n";

    out << "## Scenes\n\n| Scene | Unlocked at | Income/s then |\n|---|---|---|\n";
    static const char* names[] = {"Home", "Exercise", "Rank", "Battle"};
    for (int s = 0; s < 4; ++s) {
        const UnlockEvent* u = SceneUnlock(r, s);
        out << "| " << names[s] << " | " << (u ? Clock(u->seconds) : std::string("—")) << " | "
            << (u ? Amount(u->income) : "") << " |\n";
    }
    out << "\n";

    out << "## Tasks\n\nIn table order; the time is play time at the first level.\n\n"
           "| Task | Type | Name | Unlocked at | Income/s then |\n|---|---|---|---|---|\n";
    std::map<int, const UnlockEvent*> byId;
    for (const auto& u : r.unlocks)
        if (!u.scene && !byId.count(u.id)) byId[u.id] = &u;
    for (const auto& t : r.tasks) {
        auto it = byId.find(t.id);
        out << "| " << t.id << " | " << t.kind << " | " << t.name << " | "
            << (it != byId.end() ? Clock(it->second->seconds) : std::string("—")) << " | "
            << (it != byId.end() ? Amount(it->second->income) : "") << " |\n";
    }
    out << "\n";

    out << "## Achievements\n\nIn the order reached; the time is play time.\n\n"
           "| Achievement | Name | Reached at |\n|---|---|---|\n";
    for (const auto& a : r.achievements)
        out << "| " << a.id << " | " << a.name << " | " << Clock(a.seconds) << " |\n";
    if (r.achievements.empty()) out << "| — | none reached | |\n";
    out << "\n";

    out << "## Waiting\n\n";
    std::snprintf(buf, sizeof buf, "Longest stretch with nothing affordable: %s.\n\n",
                  Clock(r.stats.longestDead).c_str());
    out << buf;
    if (!r.deadStretches.empty()) {
        out << "| From | Length |\n|---|---|\n";
        for (const auto& d : r.deadStretches)
            out << "| " << Clock(d.start) << " | " << Clock(d.length)
                << (d.length > 300 ? " (over 5 min)" : "") << " |\n";
        out << "\n";
    }

    if (!r.offline.empty()) {
        out << "## Offline earnings\n\n| Back at | Offered | Paid |\n|---|---|---|\n";
        for (const auto& v : r.offline)
            out << "| " << Clock(v.seconds) << " | " << Amount(v.offered) << " | " << Amount(v.gold)
                << " |\n";
        out << "\n";
    }

    out << "## Counts\n\n";
    out << "- level purchases: " << r.stats.purchases
        << ", extra levels: " << r.stats.extraPurchases << "\n";
    out << "- flying rewards shown: " << r.stats.flyingRewards
        << ", rewarded ads watched: " << r.stats.rewardedAds
        << ", interstitials: " << r.stats.interstitials << "\n";
    out << "- error lines logged: " << r.stats.errors << "\n";
    for (const auto& e : r.firstErrors) out << "  - `" << e << "`\n";
    return Save(path, out.str(), error);
}

bool WriteSvg(const SimResult& r, const std::string& path, std::string* error) {
    const double W = 900, H = 520, left = 80, right = 20, top = 40, bottom = 50;
    const double pw = W - left - right, ph = H - top - bottom;
    double lo = 1e300, hi = 1.0;
    for (const auto& row : r.timeline)
        for (double v : {row.gold, row.income})
            if (v > 0) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    if (lo > hi) lo = 1.0;
    int e0 = static_cast<int>(std::floor(std::log10(lo)));
    int e1 = static_cast<int>(std::ceil(std::log10(hi)));
    if (e1 <= e0) e1 = e0 + 1;
    const double minutes = std::max(1.0, r.stats.playSeconds / 60.0);
    auto X = [&](double minute) { return left + pw * minute / minutes; };
    auto Y = [&](double v) {
        const double l = v > 0 ? std::log10(v) : e0;
        return top + ph * (1.0 - (l - e0) / (e1 - e0));
    };

    std::ostringstream out;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"0 0 %.0f %.0f\" "
                  "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n",
                  W, H, W, H);
    out << buf << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    std::snprintf(buf, sizeof buf,
                  "<text x=\"%.0f\" y=\"24\" font-size=\"15\">Gold and income per second (log "
                  "scale), %s bot, seed %llu</text>\n",
                  left, PolicyName(r.options.policy),
                  static_cast<unsigned long long>(r.options.seed));
    out << buf;

    const int step = std::max(1, (e1 - e0) / 12);
    for (int e = e0; e <= e1; e += step) {
        const double y = Y(std::pow(10.0, e));
        std::snprintf(buf, sizeof buf,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e4e4e4\"/>"
                      "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#555\">1e%d</text>\n",
                      left, y, left + pw, y, left - 6, y + 4, e);
        out << buf;
    }
    const double hours = minutes / 60.0;
    const double hstep = hours <= 2 ? 0.25 : hours <= 12 ? 1.0 : std::ceil(hours / 12);
    for (double h = 0; h <= hours + 1e-9; h += hstep) {
        const double x = X(h * 60);
        std::snprintf(
            buf, sizeof buf,
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e4e4e4\"/>"
            "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" fill=\"#555\">%gh</text>\n",
            x, top, x, top + ph, x, top + ph + 18, h);
        out << buf;
    }
    std::snprintf(
        buf, sizeof buf,
        "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
        "stroke=\"#888\"/>\n"
        "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" fill=\"#333\">hours of play</text>\n",
        left, top, pw, ph, left + pw / 2, H - 12);
    out << buf;

    for (const auto& u : r.unlocks) {
        if (!u.scene || u.seconds <= 0) continue;
        const double x = X(u.seconds / 60.0);
        std::snprintf(buf, sizeof buf,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#9b59b6\" "
                      "stroke-dasharray=\"4 3\"/>"
                      "<text x=\"%.1f\" y=\"%.1f\" fill=\"#9b59b6\">%s</text>\n",
                      x, top, x, top + ph, x + 4, top + 14, u.name.c_str());
        out << buf;
    }

    auto line = [&](auto value, const char* colour) {
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.6\" points=\"";
        for (const auto& row : r.timeline) {
            std::snprintf(buf, sizeof buf, "%.1f,%.1f ", X(row.minute), Y(value(row)));
            out << buf;
        }
        out << "\"/>\n";
    };
    line([](const TimelineRow& row) { return row.gold; }, "#d4a017");
    line([](const TimelineRow& row) { return row.income; }, "#2e86c1");
    std::snprintf(buf, sizeof buf,
                  "<rect x=\"%.1f\" y=\"%.1f\" width=\"12\" height=\"3\" fill=\"#d4a017\"/>"
                  "<text x=\"%.1f\" y=\"%.1f\">gold</text>"
                  "<rect x=\"%.1f\" y=\"%.1f\" width=\"12\" height=\"3\" fill=\"#2e86c1\"/>"
                  "<text x=\"%.1f\" y=\"%.1f\">income per second</text>\n",
                  left + pw - 200, top + ph - 20, left + pw - 184, top + ph - 16, left + pw - 130,
                  top + ph - 20, left + pw - 114, top + ph - 16);
    out << buf << "</svg>\n";
    return Save(path, out.str(), error);
}

}  // namespace sim

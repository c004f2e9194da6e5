// cowbell-sim: plays the game headless with a bot and reports the pacing.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "Sim.h"
#include "engine/assets/Content.h"
#include "engine/platform/AppOptions.h"
#include "launch/GameIdentity.h"

namespace {

const char* kUsage =
    "usage: cowbell-sim [--hours H] [--seed S] [--policy greedy|cheapest|random] [--ads none|all]\n"
    "                   [--away MINUTES] [--session MINUTES] [--fps N] [--step on|off]\n"
    "                   [--out DIR] [--data-dir DIR] [--notation suffix|scientific|engineering]\n"
    "Plays H hours (default 8) and writes DIR/timeline.csv, DIR/report.md and DIR/progress.svg\n"
    "(DIR defaults to sim-out). --away leaves the game for MINUTES after every session of play\n"
    "(30 minutes unless --session). Without --data-dir the store lives in a temporary folder.\n"
    "--fps runs every frame at N per second with animators and effects (the exact mode; the\n"
    "report is the same, only slower). --step off runs every frame on its own instead of\n"
    "running the frames between the moments anything falls due as one (the report is the same).\n"
    "--notation writes the report's amounts so (default: as the data folder's stored setting).\n";

bool ParseNumber(const char* text, double& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc{} && p == end && std::isfinite(out);
}

bool ParseSeed(const char* text, std::uint64_t& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc{} && p == end;
}

void Bar(double fraction) {
    static int last = -1;
    const int width = 40;
    const int percent = static_cast<int>(fraction * 100);
    if (percent == last) return;
    last = percent;
    const int filled = static_cast<int>(fraction * width);
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 width - filled, "", percent);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    eng::SetContentDirVariable(GameIdentity().contentDirVariable);
    sim::SimOptions opt;
    std::string out = "sim-out";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "cowbell-sim: %s needs a value\n%s", eng::OneLine(a).c_str(),
                         kUsage);
            return 2;
        }
        const char* v = argv[++i];
        bool ok = true;
        if (a == "--hours") {
            ok = ParseNumber(v, opt.hours) && opt.hours > 0 && opt.hours <= 10000;
        } else if (a == "--seed") {
            ok = ParseSeed(v, opt.seed);
        } else if (a == "--policy") {
            const auto p = sim::ParsePolicy(v);
            ok = p.has_value();
            if (p) opt.policy = *p;
        } else if (a == "--ads") {
            ok = std::strcmp(v, "none") == 0 || std::strcmp(v, "all") == 0;
            opt.ads = std::strcmp(v, "all") == 0;
        } else if (a == "--away") {
            ok = ParseNumber(v, opt.awayMinutes) && opt.awayMinutes >= 0;
        } else if (a == "--session") {
            ok = ParseNumber(v, opt.sessionMinutes) && opt.sessionMinutes >= 1;
        } else if (a == "--fps") {
            ok = ParseNumber(v, opt.fps) && opt.fps >= 3 && opt.fps <= 240;
            opt.exact = true;
        } else if (a == "--step") {
            ok = std::strcmp(v, "on") == 0 || std::strcmp(v, "off") == 0;
            opt.step = std::strcmp(v, "on") == 0;
        } else if (a == "--out") {
            out = v;
        } else if (a == "--notation") {
            const std::string_view name = v;
            if (name == "suffix")
                opt.notation = NumberNotation::Suffix;
            else if (name == "scientific")
                opt.notation = NumberNotation::Scientific;
            else if (name == "engineering")
                opt.notation = NumberNotation::Engineering;
            else
                ok = false;
        } else if (a == "--data-dir") {
            opt.dataDir = v;
        } else {
            std::fprintf(stderr, "cowbell-sim: unknown option %s\n%s", eng::OneLine(a).c_str(),
                         kUsage);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "cowbell-sim: bad value for %s: %s\n", eng::OneLine(a).c_str(),
                         eng::OneLine(v).c_str());
            return 2;
        }
    }

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cowbell-sim: cannot make %s: %s\n", out.c_str(),
                     ec.message().c_str());
        return 2;
    }

    const bool tty = isatty(STDERR_FILENO);
    sim::SimResult r = sim::Run(opt, tty ? sim::Progress(Bar) : sim::Progress());
    if (tty) std::fputs("\n", stderr);
    if (!r.error.empty()) {
        std::fprintf(stderr, "cowbell-sim: %s\n", r.error.c_str());
        return 1;
    }
    std::string error;
    const std::string dir = out + "/";
    if (!sim::WriteTimeline(r, dir + "timeline.csv", &error) ||
        !sim::WriteReport(r, dir + "report.md", &error) ||
        !sim::WriteSvg(r, dir + "progress.svg", &error)) {
        std::fprintf(stderr, "cowbell-sim: %s\n", error.c_str());
        return 1;
    }
    auto when = [&](int scene) -> std::string {
        for (const auto& u : r.unlocks)
            if (u.scene && u.id == scene) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.1f min", u.seconds / 60.0);
                return buf;
            }
        return "not reached";
    };
    std::printf(
        "Rank unlocked: %s\nBattle unlocked: %s\nlongest wait with nothing affordable: %.0f s\n"
        "%.0f s of play in %.2f s (%ld engine frames); wrote "
        "%s{timeline.csv,report.md,progress.svg}\n",
        when(2).c_str(), when(3).c_str(), r.stats.longestDead, r.stats.playSeconds,
        r.stats.wallSeconds, r.stats.frames, dir.c_str());
    return 0;
}

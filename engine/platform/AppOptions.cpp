/*
 * Turns the command line into AppOptions and settles where the data folder lies. ParseAppOptions
 * hands the work to Parse, which walks the arguments once, writes straight into the caller's
 * options and stops at the first error, so after a failure they may be partly filled.
 * ResolveDataDir picks a path from the flag or the environment without touching the disk;
 * PrepareDataDir is the step that creates and checks it.
 */
#include "engine/platform/AppOptions.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/Chars.h"

namespace eng {
namespace {

// Finite only: "nan" and "inf" parse, but a run of either never ends.
bool ParseDouble(std::string_view s, double& out) {
    auto r = eng::FromChars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Splits at the first x: in 450x800 it is at index 3, so w reads 450 and h reads 800. Both numbers
// must reach the end of their part, which refuses 450x800x2, and lie in 100 to 8192, which refuses
// negative ones. w and h may be written even when the result is false.
bool ParseSize(std::string_view s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string_view::npos) return false;
    auto a = std::from_chars(s.data(), s.data() + x, w);
    auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() &&
           b.ptr == s.data() + s.size() && w >= 100 && h >= 100 && w <= 8192 && h <= 8192;
}

}  // namespace

std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, the bytes of UTF-8 text would compare as below 0x20 and be
        // escaped; unsigned, they pass through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

std::optional<std::string> Parse(int argc, const char* const* argv, AppOptions& o,
                                 const std::vector<ProgramOption>& programOptions) {
    for (int i = 0; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves the loop's own index onto the value, so the next round starts at the argument
        // after it.
        auto value = [&](std::string& v) -> std::optional<std::string> {
            if (i + 1 >= argc) return "missing value for " + std::string(a);
            v = argv[++i];
            return std::nullopt;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--seconds" || a == "--after") {
            if (auto e = value(v)) return e;
            double d;
            // A negative number is refused because in AppOptions it means a run without a time
            // limit.
            if (!ParseDouble(v, d) || d < 0) return "bad value for " + std::string(a) + ": " + v;
            (a == "--seconds" ? o.seconds : o.after) = d;
        } else if (a == "--data-dir") {
            if (auto e = value(o.dataDir)) return e;
            // ResolveDataDir reads an empty flag as not given and would quietly use another
            // folder.
            if (o.dataDir.empty()) return "empty value for --data-dir";
        } else if (a == "--size") {
            if (auto e = value(v)) return e;
            if (!ParseSize(v, o.width, o.height)) return "bad value for --size (want WxH): " + v;
        } else if (a == "--screenshot") {
            if (auto e = value(o.screenshot)) return e;
        } else if (a == "--script") {
            if (auto e = value(o.script)) return e;
        } else if (a == "--dump-texts") {
            if (auto e = value(o.dumpTexts)) return e;
        } else {
            // Looked up after the engine's flags, so a program flag with the same name as one of
            // those is never reached.
            auto own = std::find_if(programOptions.begin(), programOptions.end(),
                                    [&](const ProgramOption& p) { return p.flag == a; });
            if (own == programOptions.end()) return "unknown option " + std::string(a);
            if (auto e = value(v)) return e;
            if (auto e = own->apply(v)) return e;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseAppOptions(int argc, const char* const* argv, AppOptions& o,
                                           const std::vector<ProgramOption>& programOptions) {
    // The program's own flags quote their values too: made one line here, once.
    if (auto e = Parse(argc, argv, o, programOptions)) return OneLine(*e);
    return std::nullopt;
}

// A variable that is set but empty counts as unset. The program's own variable is the whole path,
// while XDG_DATA_HOME gets the name appended: /data and demo give /data/demo. With none of them
// set, the result is relative to the working directory.
std::string ResolveDataDir(const std::string& flag, const AppIdentity& id) {
    if (!flag.empty()) return flag;
    if (!id.dataDirVariable.empty())
        if (const char* d = std::getenv(id.dataDirVariable.c_str()); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::string(x) + "/" + id.name;
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/" + id.name;
    return id.name + "-data";
}

std::optional<std::string> PrepareDataDir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) return "data folder " + dir + " cannot be created";
    // Creating files in a folder takes both write and search permission on it.
    if (access(dir.c_str(), W_OK | X_OK) != 0) return "data folder " + dir + " is not writable";
    return std::nullopt;
}

}  // namespace eng

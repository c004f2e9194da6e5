/*
 * Turns event arguments into JSON or text and appends events to the analytics file, one line per
 * call. Write asks Path for the target, builds the JSON object, then opens, appends and closes the
 * file. Failures to open or write end as a logged warning, so callers get no result to check.
 */
#include "ads_analytics/AnalyticsSink.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "ads_analytics/AdsConfig.h"
#include "core/TimeMgr.h"
#include "engine/core/Chars.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/AppContext.h"

namespace {

template <class T>
const T* As(const std::any& a) {
    // The pointer form of any_cast yields null on a mismatch instead of throwing. It matches the
    // exact stored type only, so an unlisted type such as short falls through every test.
    return std::any_cast<T>(&a);
}

std::string Shortest(double v) {
    char buf[64];
    auto r = eng::ToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

nlohmann::json AnalyticsSink::ArgToJson(const std::any& a) {
    if (auto* v = As<int>(a)) return *v;
    if (auto* v = As<long>(a)) return *v;
    if (auto* v = As<long long>(a)) return *v;
    if (auto* v = As<unsigned>(a)) return *v;
    // Widening keeps the float's exact value, so 0.1f is no longer the double 0.1; ArgToText
    // formats the float itself instead.
    if (auto* v = As<float>(a)) return static_cast<double>(*v);
    if (auto* v = As<double>(a)) return *v;
    if (auto* v = As<bool>(a)) return *v;
    if (auto* v = As<std::string>(a)) return *v;
    // A null C string becomes JSON null here and empty text in ArgToText.
    if (auto* v = As<const char*>(a)) return *v ? nlohmann::json(*v) : nlohmann::json();
    if (auto* v = As<std::string_view>(a)) return std::string(*v);
    return nullptr;
}

std::string AnalyticsSink::ArgToText(const std::any& a) {
    if (auto* v = As<int>(a)) return std::to_string(*v);
    if (auto* v = As<long>(a)) return std::to_string(*v);
    if (auto* v = As<long long>(a)) return std::to_string(*v);
    if (auto* v = As<unsigned>(a)) return std::to_string(*v);
    if (auto* v = As<float>(a)) {
        char buf[64];
        auto r = eng::ToChars(buf, buf + sizeof buf, *v);
        return std::string(buf, r.ptr);
    }
    if (auto* v = As<double>(a)) return Shortest(*v);
    if (auto* v = As<bool>(a)) return *v ? "True" : "False";
    if (auto* v = As<std::string>(a)) return *v;
    if (auto* v = As<const char*>(a)) return *v ? *v : "";
    if (auto* v = As<std::string_view>(a)) return std::string(*v);
    return "";
}

std::string AnalyticsSink::Path() {
    eng::Engine* engine = eng::Engine::TryGet();
    // The engine is checked before AdsConfig::Get, whose settings are kept as an engine service.
    if (!engine) return "";
    const auto* app = engine->Find<eng::AppContext>();
    if (!app || app->dataDir.empty()) return "";
    return app->dataDir + "/" + AdsConfig::Get().analyticsFile;
}

void AnalyticsSink::Write(std::string_view service, std::string_view event, std::string_view name,
                          const nlohmann::json& args) {
    const std::string path = Path();
    if (path.empty()) return;
    // Arguments that are not an array are written as an empty one, so "args" has the same shape on
    // every line.
    nlohmann::json line = {{"time", TimeMgr::GetTimeStamp(true)},
                           {"service", service},
                           {"event", event},
                           {"name", name},
                           {"args", args.is_array() ? args : nlohmann::json::array()}};
    // Invalid UTF-8 in a name is replaced rather than thrown on.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    // Append mode keeps earlier events, and binary mode keeps the newline a single byte on every
    // platform.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        eng::Log::Warning("Analytics: cannot append to " + path);
        return;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first in the test so the file is closed even after a short write; it can also
    // report an error from flushing buffered data.
    if (std::fclose(f) != 0 || !ok) eng::Log::Warning("Analytics: cannot append to " + path);
}

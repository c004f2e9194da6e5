/*
 * Hands each message to the registered sinks in the order they were added. The list is shared by
 * the whole process and starts empty, so a message written before any AddSink is dropped. The
 * stderr and file sinks add a level tag and newline through FormatLogLine, while CaptureSink's
 * queries compare stored messages whole.
 */
#include "engine/log/Log.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Copy so that a sink may add or remove sinks while writing.
    auto sinks = Sinks();
    // The copied pointers keep a sink alive even if it removes itself here. One removed midway
    // still gets this message; one added waits for the next.
    for (auto& s : sinks) s->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& v = Sinks();
    // A sink added twice gets each message twice; this drops both entries.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::ClearSinks() {
    Sinks().clear();
}

std::string FormatLogLine(LogLevel level, std::string_view message) {
    const char* tag = level == LogLevel::Info ? "I " : level == LogLevel::Warning ? "W " : "E ";
    std::string line(tag);
    line.append(message);
    line.push_back('\n');
    return line;
}

void StderrSink::Write(LogLevel level, std::string_view message) {
    auto line = FormatLogLine(level, message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

FileSink::FileSink(const std::string& path) {
    // A failed open leaves file_ null: Write then discards its lines silently, and only ok()
    // tells.
    file_ = std::fopen(path.c_str(), "ab");
}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view message) {
    if (!file_) return;
    auto line = FormatLogLine(level, message);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

bool CaptureSink::Contains(std::string_view message) const {
    return IndexOf(message) >= 0;
}

bool CaptureSink::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.level == level && e.message == message; });
}

int CaptureSink::Count(std::string_view message) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Entry& e) { return e.message == message; }));
}

int CaptureSink::IndexOf(std::string_view message, int from) const {
    // A negative start counts as 0. Passing the last hit plus one finds the next repeat: after a
    // hit at 2, search from 3.
    for (int i = std::max(from, 0); i < static_cast<int>(entries.size()); ++i)
        if (entries[i].message == message) return i;
    return -1;
}

}  // namespace eng

#pragma once
// Engine log: information, warning and error lines fanned out to sinks.
// The game's texts are asserted verbatim in tests through CaptureSink, so
// sinks receive the message exactly as written; decoration is the sink's job.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
  public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
};

// Human-readable line: "W message". Used by the stderr and file sinks.
std::string FormatLogLine(LogLevel level, std::string_view message);

class StderrSink : public LogSink {
  public:
    void Write(LogLevel level, std::string_view message) override;
};

// Appends to a file, flushing each line so a crash keeps what was logged.
class FileSink : public LogSink {
  public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool ok() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

  private:
    std::FILE* file_ = nullptr;
};

class CaptureSink : public LogSink {
  public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    void Write(LogLevel level, std::string_view message) override {
        entries.push_back({level, std::string(message)});
    }
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    int Count(std::string_view message) const;
    // Index of the first entry equal to message at or after `from`, or -1.
    int IndexOf(std::string_view message, int from = 0) const;
    void Clear() { entries.clear(); }
    std::vector<Entry> entries;
};

// Installs a capture sink for the lifetime of the object (tests).
class ScopedLogCapture {
  public:
    ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Log::AddSink(sink_); }
    ~ScopedLogCapture() { Log::RemoveSink(sink_); }
    CaptureSink& operator*() { return *sink_; }
    CaptureSink* operator->() { return sink_.get(); }

  private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace eng

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Messages go to standard error with a level prefix unless a sink is set; a test sets a
// capturing sink.
class Log {
  public:
    using Sink = std::function<void(const LogEntry&)>;

    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) { Write(LogLevel::Error, message); }
    void Write(LogLevel level, std::string_view message);
    // As Error, but a message already written once by this log is not written again: for
    // faults found every frame, such as a missing reference, that should say so once.
    void ErrorOnce(std::string_view message);

    void SetSink(Sink sink) { sink_ = std::move(sink); }
    static const char* Prefix(LogLevel level);

  private:
    Sink sink_;
    std::unordered_set<std::string> once_;
};

// Keeps every entry for inspection.
class LogCapture {
  public:
    explicit LogCapture(Log& log) : log_(log) {
        log.SetSink([this](const LogEntry& e) { entries.push_back(e); });
    }
    ~LogCapture() { log_.SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;

    std::vector<LogEntry> entries;

  private:
    Log& log_;
};

}  // namespace engine

/*
 * Hands each message to the sink if one is set, or else prints it to standard error, and searches
 * the entries that a LogCapture has gathered.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

const char* Log::Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

void Log::Write(LogLevel level, std::string_view message) {
    if (sink_) {
        sink_(LogEntry{level, std::string(message)});
        return;
    }
    // The length is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
}

void Log::ErrorOnce(std::string_view message) {
    // The whole text is the key, so messages differing only in a number are each written once.
    if (once_.emplace(message).second) Error(message);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries)
        n += e.level == level ? 1 : 0;
    return n;
}

}  // namespace engine

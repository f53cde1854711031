#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

// Appends one line per event to a JSON Lines file that a transport would read and empty. The
// file is opened for each line, so every event that was sent is on disk even after a crash. A
// write that fails is logged as an error (once until a write succeeds again) and dropped: a
// broken outbox never stops the game.
class AnalyticsOutbox {
  public:
    AnalyticsOutbox(Log& log, std::filesystem::path path) : log_(log), path_(std::move(path)) {}

    // False when the line could not be written.
    bool Append(std::string_view line);

    const std::filesystem::path& path() const { return path_; }

  private:
    Log& log_;
    std::filesystem::path path_;
    bool failing_ = false;
};

}  // namespace engine

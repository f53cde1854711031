#pragma once

#include <chrono>
#include <string>

namespace engine {
class PrefsStore;
class PrefsWriter;
}  // namespace engine

namespace Corvel {

// Where encoded records go: to the host's background writer, or straight into the store when
// there is none (tests). A store that refuses a write never stops the game: the record stays
// in memory and the next attempt writes the newest one whole.
class SaveChannel {
  public:
    SaveChannel(engine::PrefsStore& store, engine::PrefsWriter* writer)
        : store_(store), writer_(writer) {}

    void Write(const std::string& key, std::string text);
    // Waits for everything handed over so far; false when it is not written in time.
    bool Flush(std::chrono::milliseconds timeout);

    struct Status {
        bool failing = false;
        std::string lastError;
    };
    Status status() const;

  private:
    engine::PrefsStore& store_;
    engine::PrefsWriter* writer_;
    Status inline_;
};

}  // namespace Corvel

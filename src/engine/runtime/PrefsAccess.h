#pragma once

#include "engine/core/SceneModule.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsWriter.h"

namespace engine {

// Hands the host program's preference store (which outlives scene reloads) to the scene, and
// its background writer where the host runs one.
class PrefsAccess : public SceneModule {
  public:
    explicit PrefsAccess(PrefsStore& store, PrefsWriter* writer = nullptr)
        : store_(store), writer_(writer) {}
    PrefsStore& store() const { return store_; }
    // None in tests that want every write to land at once.
    PrefsWriter* writer() const { return writer_; }

  private:
    PrefsStore& store_;
    PrefsWriter* writer_;
};

}  // namespace engine

#pragma once

#include "engine/core/SceneModule.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

// Hands the host program's preference store (which outlives scene reloads) to the scene.
class PrefsAccess : public SceneModule {
  public:
    explicit PrefsAccess(PrefsStore& store) : store_(store) {}
    PrefsStore& store() const { return store_; }

  private:
    PrefsStore& store_;
};

}  // namespace engine

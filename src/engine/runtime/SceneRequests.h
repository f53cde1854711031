#pragma once

#include <optional>

#include "engine/core/SceneModule.h"

namespace engine {

// Scene-level requests the host program carries out between frames (a reload by build index).
class SceneRequests : public SceneModule {
  public:
    void LoadScene(int buildIndex) { pendingLoad_ = buildIndex; }
    std::optional<int> TakeLoadRequest() {
        auto request = pendingLoad_;
        pendingLoad_.reset();
        return request;
    }

  private:
    std::optional<int> pendingLoad_;
};

}  // namespace engine

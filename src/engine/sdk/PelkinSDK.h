#pragma once

#include <string_view>

#include "engine/sdk/AnalyticsModule.h"

namespace engine {

class Scene;

// The SDK's static facade. It holds nothing itself: every call goes to the analytics manager of
// the scene it is given (the scene's AnalyticsModule, which the host installs).
class PelkinSDK {
  public:
    PelkinSDK() = delete;

    // Throws std::logic_error when the scene has no AnalyticsModule.
    static AnalyticsModule& Analytics(const Scene& scene);
    static void CustomEvent(const Scene& scene, std::string_view name) {
        Analytics(scene).CustomEvent(name);
    }
    static void CustomEvent(const Scene& scene, std::string_view name,
                            const AnalyticsParams& params) {
        Analytics(scene).CustomEvent(name, params);
    }
};

}  // namespace engine

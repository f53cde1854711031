/*
 * Looks the analytics module up in the scene on each call.
 */
#include "engine/sdk/PelkinSDK.h"

#include "engine/core/Scene.h"

namespace engine {

AnalyticsModule& PelkinSDK::Analytics(const Scene& scene) {
    return scene.Module<AnalyticsModule>();
}

}  // namespace engine

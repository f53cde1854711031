#pragma once

#include <filesystem>
#include <optional>

#include "engine/audio/Mixer.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsWriter.h"

namespace engine {

// What the scene's modules borrow from the host program (all of it outlives the scene).
struct EngineServices {
    PrefsStore& prefs;
    const TypeRegistry& registry;
    Resources* resources = nullptr;
    // Where analytics events are appended; none keeps them in memory only.
    std::optional<std::filesystem::path> analyticsOutbox;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // The host's mixer, which a sound device may be pulling from; none gives the scene a
    // silent one of its own.
    std::shared_ptr<Mixer> mixer = nullptr;
    // Writes saves off the frame; without one they are written at once.
    PrefsWriter* prefsWriter = nullptr;
};

// Adds every engine module in frame order: each frame stage runs the modules in the order
// they were added.
void InstallEngineModules(Scene& scene, const EngineServices& services);

}  // namespace engine

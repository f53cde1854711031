#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/TypeRegistration.h"
#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/content/TreeLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/sdk/AnalyticsModule.h"
#include "engine/world/EngineModules.h"

namespace testing_support {

// One test world: every registered type, every engine module, an in-memory preference store,
// analytics kept in memory, a seeded random, a fixed frame time and a captured log. Content
// comes from the real content folder unless another root is given.
class TestWorld {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit TestWorld(std::filesystem::path contentRoot = LK_SOURCE_DIR "/content",
                       std::uint64_t seed = 1)
        : resources(registry(), std::move(contentRoot)) {
        app::RegisterAllLoaders(resources);
        NewScene(seed);
    }

    // Ends the scene (its root component saves as it goes) and starts an empty one with every
    // engine module over the same store: how a test restarts the game.
    void NewScene(std::uint64_t seed = 1) {
        log.reset();  // it detaches from the old scene's log
        scene.reset();
        scene = std::make_unique<engine::Scene>(seed);
        log = std::make_unique<engine::LogCapture>(scene->log());
        engine::InstallEngineModules(*scene, engine::EngineServices{prefs, registry(), &resources,
                                                                    std::nullopt, 1080, 1920});
    }

    // A tree built from JSON text (an object tree as content files write it).
    engine::GameObject& Load(const std::string& json, const std::string& source = "test.json") {
        engine::TreeLoader loader(registry(), &resources);
        return loader.Load(*scene, engine::Json::parse(json), source, nullptr, {});
    }
    engine::GameObject& Instantiate(const std::string& name) {
        return resources.Instantiate(*scene, name);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    engine::AnalyticsModule& analytics() { return scene->Module<engine::AnalyticsModule>(); }
    engine::Haptics& haptics() { return scene->Module<engine::Haptics>(); }

    static engine::TypeRegistry& registry() {
        // Registration is the same for every test; build it once per test program.
        static engine::TypeRegistry shared;
        static const bool registered = (app::RegisterAllTypes(shared), true);
        (void)registered;
        return shared;
    }

    engine::PrefsStore prefs = engine::PrefsStore::InMemory();
    engine::Resources resources;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::LogCapture> log;
};

}  // namespace testing_support

// Any text as one content file (an object tree) through the content loader and the tree
// builder: it loads, or fails with a content error naming the file, and never crashes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/TypeRegistration.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/world/EngineModules.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("lk-fuzz-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Prefabs");
        return dir;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::TypeRegistry* registry = [] {
        auto* r = new engine::TypeRegistry;
        app::RegisterAllTypes(*r);
        return r;
    }();
    const auto file = Folder() / "Prefabs" / "Fuzzed.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Resources resources(*registry, Folder());
    app::RegisterAllLoaders(resources);
    engine::PrefsStore prefs = engine::PrefsStore::InMemory();
    engine::Scene scene(1);
    scene.log().SetSink([](const engine::LogEntry&) {});
    engine::InstallEngineModules(
        scene, engine::EngineServices{prefs, *registry, &resources, std::nullopt, 1080, 1920});
    try {
        resources.Instantiate(scene, "Prefabs/Fuzzed");
    } catch (const engine::ContentError& e) {
        if (std::string(e.what()).find("Fuzzed") == std::string::npos) std::abort();
        return 0;
    }  // anything else the loader throws escapes: a finding
    try {
        scene.Step(1.0f / 60.0f);
    } catch (const std::exception&) {
        // A lone template outside the game may miss what its components look up in play; the
        // game's start checks those. Crashes still count.
    }
    return 0;
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ScriptedInput.h"
#include "engine/audio/Mixer.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsWriter.h"
#include "engine/runtime/Browser.h"

namespace app {

struct HostSettings {
    std::filesystem::path saveDir;
    std::filesystem::path contentDir;
    std::uint64_t seed = 1;
    int width = 1080;
    int height = 1920;
    // The device's sound mixer and browser, when the game has a window (DeviceServices).
    std::shared_ptr<engine::Mixer> mixer;
    engine::Browser::Backend browser;
};

// Owns what outlives a scene (the preference store, the type registry, the content folder) and
// the running scene itself; steps it and rebuilds it when the game asks for a reload.
class GameHost {
  public:
    // Throws engine::PrefsError when the store cannot be opened, engine::ContentError for bad
    // content.
    explicit GameHost(HostSettings settings);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Queued for the next frame; an error text when the action cannot be carried out.
    std::optional<std::string> Queue(const InputAction& action);
    void Step(float dt);
    void Resize(int width, int height);
    // Ends the scene the way closing the game does (the root component saves) and waits for
    // the save to reach the store.
    void Shutdown();
    // Waits for every save asked for so far (the window lost focus: the game may be killed).
    bool FlushSaves();
    // False when the last save could not be written before the game ended.
    bool savesWritten() const { return savesWritten_; }

    nlohmann::json Dump() const;
    nlohmann::json UiReport() const;

    engine::Scene& scene() { return *scene_; }
    const engine::Scene& scene() const { return *scene_; }
    engine::PrefsStore& prefs() { return prefs_; }
    engine::Resources& resources() { return *resources_; }
    const HostSettings& settings() const { return settings_; }

  private:
    std::optional<std::string> QueueClick(const std::string& path);
    void BuildScene();
    // Authored content that breaks a rule of the game stops start-up like a loading error.
    void CheckStartedGame();
    void InstallModules(engine::Scene& scene);
    void LoadWorld(engine::Scene& scene);

    HostSettings settings_;
    engine::PrefsStore prefs_;
    // Between the store and the scene: a scene torn down still saves into it.
    std::unique_ptr<engine::PrefsWriter> writer_;
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Resources> resources_;
    std::unique_ptr<engine::Scene> scene_;
    bool checked_ = false;
    bool savesWritten_ = true;
    std::optional<engine::Vec2> lastPointer_;
};

}  // namespace app

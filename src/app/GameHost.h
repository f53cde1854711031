#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/PauseHold.h"
#include "app/Recording.h"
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
    // Where to record the run; none: not recorded.
    std::optional<std::filesystem::path> recordFile;
    // A replay's starting record, put in the store before the game loads (none: no record, as on
    // a first launch); unset: the store is used as it is.
    std::optional<std::optional<std::string>> startRecord;
    // The frame after a background navmesh bake started waits for it, so it arrives in the same
    // frame on every machine; a free windowed run takes it once ready instead of stalling.
    bool waitForNavmesh = true;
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
    // Work the next frame would do first, done now to the same effect: the merged ground of a
    // level instanced in this frame, made by a thread that loads instead of in a frame played.
    void PrepareAhead();
    void Resize(int width, int height);
    // Holds the game clock still from the next frame on while `held` (the window minimised or
    // unfocused), giving back the game's own time scale after.
    void HoldClock(bool held);
    // Frames stepped so far, across scene reloads.
    long frames() const { return frames_; }
    // Ends the scene the way closing the game does (the root component saves), waits for the
    // save to reach the store, and ends the recording.
    void Shutdown();
    // Saves the player record now, the way every save goes, and waits for it to reach the
    // store (the game may be killed next); nothing while no game runs.
    void Save();
    // Waits for every save asked for so far.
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
    std::optional<std::string> QueueNow(const InputAction& action);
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
    long frames_ = 0;
    bool held_ = false;
    PauseHold hold_;
    std::unique_ptr<Recorder> recorder_;
    bool savesWritten_ = true;
    std::optional<engine::Vec2> lastPointer_;
};

}  // namespace app

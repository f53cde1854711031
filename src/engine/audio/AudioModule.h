#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Mixer.h"
#include "engine/core/SceneModule.h"

namespace engine {

// The scene's sounds: clips registered by name and played into the host's mixer. A scene
// whose host has no mixer (headless runs, tests) gets one of its own that nothing listens to,
// so the game plays its sounds the same way everywhere. Every Play is counted by name.
class AudioModule : public SceneModule {
  public:
    explicit AudioModule(std::shared_ptr<Mixer> mixer = nullptr);

    void Register(std::string name, std::shared_ptr<const SoundClip> clip);
    bool Has(std::string_view name) const;
    // Plays the named clip; an unknown name plays nothing (and is still counted).
    void Play(std::string_view name, float gain = 1.0f);
    int playedCount(std::string_view name) const;
    const std::map<std::string, int, std::less<>>& played() const { return played_; }

    Mixer& mixer() { return *mixer_; }
    const Mixer& mixer() const { return *mixer_; }

  private:
    std::shared_ptr<Mixer> mixer_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
    std::map<std::string, int, std::less<>> played_;
};

}  // namespace engine

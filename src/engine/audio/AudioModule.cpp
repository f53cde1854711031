/*
 * Maps names to clips, passes plays on to the mixer and keeps a count for each name.
 */
#include "engine/audio/AudioModule.h"

namespace engine {

AudioModule::AudioModule(std::shared_ptr<Mixer> mixer)
    : mixer_(mixer ? std::move(mixer) : std::make_shared<Mixer>()) {}

void AudioModule::Register(std::string name, std::shared_ptr<const SoundClip> clip) {
    // Registering a name again replaces its clip; a voice already playing holds its own pointer
    // and finishes the old one.
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

bool AudioModule::Has(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

void AudioModule::Play(std::string_view name, float gain) {
    auto count = played_.find(name);
    // A string is built only on a name's first play.
    if (count == played_.end()) count = played_.emplace(std::string(name), 0).first;
    ++count->second;
    if (auto clip = clips_.find(name); clip != clips_.end()) mixer_->Play(clip->second, gain);
}

int AudioModule::playedCount(std::string_view name) const {
    const auto it = played_.find(name);
    return it == played_.end() ? 0 : it->second;
}

}  // namespace engine

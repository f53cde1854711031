/*
 * Opens the default SDL output and feeds it from the mixer. SDL calls Pull on its own thread with
 * this object as context, so the object has to stay in place until the destructor has closed the
 * device.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

namespace engine {

AudioDevice::AudioDevice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    // About 12 ms a buffer: a tap sounds at once, and the thread is not woken too often.
    wanted.samples = 512;
    wanted.callback = &AudioDevice::Pull;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // The final 0 allows no format changes: SDL converts if the hardware differs, so Pull can rely
    // on mono floats at kRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        error_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens devices paused, so no callback comes before this.
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Pull(void* self, std::uint8_t* stream, int bytes) {
    auto& device = *static_cast<AudioDevice*>(self);
    // Mono has one float per frame: 2048 bytes make 512 frames.
    device.mixer_->Render(reinterpret_cast<float*>(stream),
                          bytes / static_cast<int>(sizeof(float)));
}

}  // namespace engine

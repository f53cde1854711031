#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Browser.h"

namespace app {

// What a windowed game has of the device beyond its window: a sound output pulling from the
// game's mixer, and the system browser. A headless run has neither: its scenes mix into
// silence and open no address.
struct DeviceServices {
    std::shared_ptr<engine::Mixer> mixer;
    std::unique_ptr<engine::AudioDevice> speaker;
    engine::Browser::Backend browser;
};

// A machine without a sound device plays silently and says so once on standard error.
DeviceServices OpenDeviceServices(bool windowed);

}  // namespace app

/*
 * Sets up sound and the browser for a windowed run and leaves every member empty for a headless
 * one.
 */
#include "app/DeviceServices.h"

#include <SDL.h>

#include <iostream>

namespace app {

DeviceServices OpenDeviceServices(bool windowed) {
    DeviceServices services;
    if (!windowed) return services;
    services.mixer = std::make_shared<engine::Mixer>();
    services.speaker = std::make_unique<engine::AudioDevice>(services.mixer);
    // Failure is only a warning: the mixer and the speaker are still returned and the run goes on.
    if (!services.speaker->open())
        std::cerr << "[warning] no sound device, the game plays silently: "
                  << services.speaker->error() << "\n";
    services.browser = [](const std::string& url, std::string& error) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        // Read straight after the failed call, before another SDL call can replace the text.
        error = SDL_GetError();
        return false;
    };
    return services;
}

}  // namespace app

#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"

namespace app {

// Answers the automation commands of --control: step, down, move, up, key, click, dump, ui,
// screenshot, background, quit. A malformed command is refused and changes nothing.
class ControlSession {
  public:
    using Screenshotter = std::function<std::optional<std::string>(const std::string& file)>;
    // What the system sending the app to the background does to this run; by default the save
    // the game makes then.
    using Backgrounder = std::function<void()>;

    ControlSession(GameHost& host, double dt, Screenshotter screenshot = nullptr,
                   Backgrounder background = nullptr)
        : host_(host),
          dt_(dt),
          screenshot_(std::move(screenshot)),
          background_(std::move(background)) {}

    // The answer line for one command line.
    nlohmann::json Handle(const std::string& line);
    bool quitRequested() const { return quit_; }

  private:
    nlohmann::json Step(const nlohmann::json& command);
    nlohmann::json Screenshot(const nlohmann::json& command);

    GameHost& host_;
    double dt_;
    Screenshotter screenshot_;
    Backgrounder background_;
    bool quit_ = false;
};

}  // namespace app

#pragma once

// The automation commands of --control answered by a game host in this process, with each
// frame's CPU time handed to a meter: the player's own work (reading dumps, deciding) stays out
// of the figures. Steps end the play by throwing Over once the last frame has run.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ControlSession.h"
#include "app/GameHost.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationModule.h"
#include "support/GamePlayer.h"
#include "support/ThreadClock.h"

class HostChannel {
  public:
    using json = nlohmann::json;
    static constexpr float kFrame = 1.0f / 60.0f;

    // Thrown by a step asked for after the last frame.
    struct Over {};
    // Called after every frame with the frame's number (from 1) and its CPU seconds.
    using FrameMeter = std::function<void(long frame, double seconds)>;
    // Called with every dump the player reads.
    using DumpWatch = std::function<void(const json& dump)>;

    HostChannel(app::GameHost& host, long lastFrame, FrameMeter meter, DumpWatch watch)
        : host_(host),
          session_(host, kFrame),
          lastFrame_(lastFrame),
          meter_(std::move(meter)),
          watch_(std::move(watch)) {}

    json Send(const json& command) {
        const std::string name = command.value("cmd", "");
        if (name == "step") return Step(command.value("frames", 1L));
        json answer = session_.Handle(command.dump());
        if (name == "dump" && watch_) watch_(answer);
        return answer;
    }

    // The corners of the navmesh's way between two ground points, as a player who knows the
    // island would walk it; none without a navmesh.
    std::vector<testing_support::GamePlayer::Point> Route(testing_support::GamePlayer::Point from,
                                                          testing_support::GamePlayer::Point to) {
        std::vector<testing_support::GamePlayer::Point> corners;
        const auto* navigation = host_.scene().GetModule<engine::NavigationModule>();
        if (!navigation || !navigation->world()) return corners;
        for (const glm::vec3& corner : navigation->world()->FindPath(
                 glm::vec3(from.x, 0.0f, from.z), glm::vec3(to.x, 0.0f, to.z)))
            corners.push_back({corner.x, corner.z});
        return corners;
    }

  private:
    json Step(long frames) {
        for (long i = 0; i < frames; ++i) {
            if (host_.frames() >= lastFrame_) throw Over{};
            const double before = ThreadSeconds();
            host_.Step(kFrame);
            meter_(host_.frames(), ThreadSeconds() - before);
        }
        return {{"ok", true},
                {"frame", host_.scene().time().frameCount},
                {"time", host_.scene().time().time}};
    }

    app::GameHost& host_;
    app::ControlSession session_;
    long lastFrame_;
    FrameMeter meter_;
    DumpWatch watch_;
};

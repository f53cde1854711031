#pragma once

namespace engine {

// A plain handle; ids are never reused within one NavWorld.
using NavAgentId = int;

struct NavAgentParams {
    float radius = 0.4f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
};

}  // namespace engine

#pragma once

#include <cmath>

#include "engine/path/BezierPath.h"

namespace pathtest {

inline constexpr float kPi = 3.14159265f;
// Handle length that makes a cubic follow a quarter circle of radius 1 closely.
inline constexpr float kQuarterHandle = 0.5522847f;

// Straight from (r, 0, -lead) to (r, 0, 0), then a quarter circle about the origin to (0, 0, r),
// turning from +Z to -X. With lead 0 it is the quarter circle alone.
inline engine::BezierPath LeadAndQuarter(float r, float lead) {
    using engine::Vec3;
    std::vector<engine::BezierAnchor> anchors;
    if (lead > 0.0f) anchors.push_back({Vec3(r, 0, -lead), Vec3(0), Vec3(0, 0, lead / 3)});
    anchors.push_back({Vec3(r, 0, 0), Vec3(0, 0, -lead / 3), Vec3(0, 0, kQuarterHandle * r)});
    anchors.push_back({Vec3(0, 0, r), Vec3(kQuarterHandle * r, 0, 0), Vec3(0)});
    return engine::BezierPath(anchors);
}

}  // namespace pathtest

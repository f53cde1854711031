#pragma once

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace testing_support {

// Component-wise comparisons of vectors, reporting each axis that is off.
inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Exactly equal, for what must come back bit for bit (a shake that returns where it started).
inline void ExpectExact(const engine::Vec3& actual, const engine::Vec3& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

inline bool Near(const engine::Vec3& a, const engine::Vec3& b, float tolerance = 1e-4f) {
    return glm::length(a - b) < tolerance;
}

}  // namespace testing_support

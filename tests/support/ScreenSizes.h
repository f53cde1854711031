#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace testing_support {

// Phones 9:16 and 9:19.5, a tablet, a small and a landscape desktop window: the sizes every
// layout is checked at.
inline auto ScreenSizes() {
    return ::testing::Values(engine::Vec2(1080, 1920), engine::Vec2(1170, 2532),
                             engine::Vec2(1536, 2048), engine::Vec2(540, 960),
                             engine::Vec2(1280, 720));
}

// "1080x1920", for the test's name.
inline std::string ScreenName(const ::testing::TestParamInfo<engine::Vec2>& info) {
    return std::to_string(static_cast<int>(info.param.x)) + "x" +
           std::to_string(static_cast<int>(info.param.y));
}

}  // namespace testing_support

#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MergedGround.h"
#include "support/GameBinary.h"

namespace {

// The window's loader makes the level's merged ground before the first frame is shown, so the
// first frame played has none of it left to do, and it looks the same as made in that frame.
TEST(PrepareAhead, MakesTheLevelsMergedGroundThatTheNextFrameWouldMake) {
    const auto run = [](bool ahead) {
        app::HostSettings settings;
        settings.saveDir = testing_support::FreshDir(ahead ? "ahead-yes" : "ahead-no");
        settings.contentDir = LK_DEFAULT_CONTENT_DIR;
        app::GameHost host(settings);
        host.Step(1.0f / 60.0f);  // the level is instanced
        const auto ground = [&host] {
            return host.scene().FindObjectOfType<engine::MergedGround>();
        };
        EXPECT_NE(ground(), nullptr);
        if (ahead) {
            EXPECT_EQ(ground()->builds(), 0) << "nothing made it before its first frame";
            host.PrepareAhead();
            EXPECT_EQ(ground()->builds(), 1);
        }
        host.Step(1.0f / 60.0f);
        EXPECT_EQ(ground()->builds(), 1) << "made once, whenever";
        return *ground()->meshData();
    };
    const engine::MeshData ahead = run(true);
    const engine::MeshData inFrame = run(false);
    EXPECT_EQ(ahead.positions, inFrame.positions);
    EXPECT_EQ(ahead.colors, inFrame.colors);
    EXPECT_EQ(ahead.indices, inFrame.indices);
}

}  // namespace

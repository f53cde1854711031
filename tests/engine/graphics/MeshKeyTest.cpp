/*
 * Checks that a MeshKey compares equal only when the name and the mesh contents both match, so
 * separately built equal boxes get one key.
 */
#include <gtest/gtest.h>

#include "engine/graphics/MeshDataRenderer.h"
#include "engine/render/MeshPrimitives.h"

using namespace engine;

TEST(MeshKey, NamesTheShapeItself) {
    const MeshData box = makeBox();
    EXPECT_EQ(MeshKey("Track", box), MeshKey("Track", makeBox())) << "equal shapes share one copy";
    EXPECT_NE(MeshKey("Track", box), MeshKey("Track", makeBox({1, 2, 1})));
    EXPECT_NE(MeshKey("Track", box), MeshKey("Other", box));
    MeshData rewired = box;
    // Only the order of the indices changes here, not the vertices or any count.
    std::swap(rewired.indices[0], rewired.indices[1]);
    EXPECT_NE(MeshKey("Track", box), MeshKey("Track", rewired)) << "same corners, other faces";
}

#pragma once

#include <memory>

#include "engine/nav/DetourPtr.h"
#include "engine/nav/NavBuildInput.h"

namespace engine::nav_detail {

inline constexpr unsigned short kWalkFlag = 1;

// A baked navmesh and the tile cache that rebuilds its tiles around dynamic obstacles. The cache
// keeps raw pointers to the hooks, so they live here too and die after it.
struct NavMeshData {
    std::unique_ptr<dtTileCacheAlloc> alloc;
    std::unique_ptr<dtTileCacheCompressor> compressor;
    std::unique_ptr<dtTileCacheMeshProcess> meshProcess;
    DetourPtr<dtNavMesh> mesh;
    DetourPtr<dtTileCache> cache;
};

// Throws NavError on bad input or when nothing walkable is left after the bake.
NavMeshData BakeNavMesh(const NavBuildInput& input);

}  // namespace engine::nav_detail

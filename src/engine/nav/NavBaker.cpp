/*
 * Bakes triangle meshes into a tiled Detour navmesh backed by a tile cache. The settings are
 * checked, the meshes are flattened into shared arrays and a tile grid is derived from them; then
 * several threads rasterise, filter and erode the tiles and cut them into layers. Back on the
 * calling thread the layers go into the cache, which builds the navmesh tiles from them using the
 * helpers kept in the returned data. A failed check throws NavError, and an exception raised while
 * cutting a tile is rethrown to the caller once the threads are done.
 */
#include "engine/nav/NavBaker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/nav/NavError.h"

namespace engine::nav_detail {
namespace {

// Enough to cut a level's tiles quickly without crowding the frames that run meanwhile.
constexpr int kMaxBakeThreads = 4;

// Layers are small and baked once, so they are kept as they are.
class PassThroughCompressor final : public dtTileCacheCompressor {
  public:
    // A plain copy never grows, so the input size is already the upper bound.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }

    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        return Copy(buffer, bufferSize, compressed, maxCompressedSize, compressedSize);
    }

    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        return Copy(compressed, compressedSize, buffer, maxBufferSize, bufferSize);
    }

  private:
    static dtStatus Copy(const unsigned char* from, int size, unsigned char* to, int capacity,
                         int* written) {
        // Refused before anything is written, so on failure the target and the written size stay
        // as they were.
        if (size > capacity) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(to, from, static_cast<std::size_t>(size));
        *written = size;
        return DT_SUCCESS;
    }
};

// Sets the walk flag (without flags the query filter refuses every polygon) and lowers the tile
// by half a cell: rasterising puts a span's top up to one cell above the ground, half a cell on
// average and exactly half a cell for ground at the bake's lowest level (see HeightfieldFloor).
class WalkFlagsProcess final : public dtTileCacheMeshProcess {
  public:
    explicit WalkFlagsProcess(float cellHeight) : shift_(cellHeight * 0.5f) {}

    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_NULL_AREA ? 0 : kWalkFlag;
        }
        // Moving the bounds is enough to move the tile, because Detour stores polygon vertices as
        // cell offsets from bmin. With a cell height of 0.2 both bounds drop by 0.1.
        params->bmin[1] -= shift_;
        params->bmax[1] -= shift_;
    }

  private:
    float shift_;
};

// The layer bytes come from Detour's allocator, so they must go back through dtFree rather than
// delete.
struct DetourBytesFree {
    void operator()(unsigned char* p) const { dtFree(p); }
};
using LayerBytes = std::unique_ptr<unsigned char, DetourBytesFree>;

// A finished layer on its way to the cache. The tile coordinates travel beside the bytes so that
// AddLayers can tell which layers belong to one tile.
struct CompressedLayer {
    LayerBytes data;
    int size = 0;
    int tx = 0;
    int ty = 0;
};

// The whole input flattened into the arrays Recast reads.
struct Geometry {
    std::vector<float> verts;
    // Three per triangle, already shifted to index the merged vertices.
    std::vector<int> tris;
    // One per triangle, so its length is also the triangle count.
    std::vector<unsigned char> areas;
    // The bounds take in every vertex, used by a triangle or not; min is the corner the tile grid
    // starts from.
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Cell-unit values shared by every tile.
struct Grid {
    int walkableHeight = 0;
    int walkableClimb = 0;
    int walkableRadius = 0;
    int border = 0;
    int tileSize = 0;
    int tilesX = 0;
    int tilesZ = 0;
    float tileWorld = 0.0f;
};

void Require(bool ok, const std::string& message) {
    if (!ok) throw NavError(message);
}

// Must run before anything divides by the cell sizes. The conditions state what has to hold, so a
// NaN fails them as well.
void ValidateSettings(const NavSettings& s) {
    Require(s.cellSize > 0.0f && s.cellHeight > 0.0f, "cell size and cell height must be positive");
    Require(s.agentRadius >= 0.0f, "agent radius must not be negative");
    Require(s.agentHeight > 0.0f, "agent height must be positive");
    Require(s.maxClimb >= 0.0f, "max climb must not be negative");
    Require(s.maxSlopeDegrees > 0.0f && s.maxSlopeDegrees < 90.0f,
            "max slope must lie between 0 and 90 degrees");
    Require(s.tileSize > 0, "tile size must be positive");
    Require(s.maxObstacles > 0, "max obstacles must be positive");
}

// The cross product's y over its length is the cosine of the slope. With a limit of 45 degrees
// minUp is about 0.707: a face at 30 degrees gives 0.866 and passes, one at 60 gives 0.5 and does
// not.
bool IsWalkable(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float minUp) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    // Near zero for a triangle without area, which is refused before the division.
    const float len = glm::length(n);
    // Either winding counts: the ground may come from a mesh built for drawing.
    return len > 1e-12f && std::abs(n.y) / len >= minUp;
}

Geometry CollectGeometry(const NavBuildInput& input) {
    Geometry g;
    const float minUp = std::cos(glm::radians(input.settings.maxSlopeDegrees));
    // Shared by all the meshes: the very first vertex replaces the zero defaults, which would
    // otherwise stretch the bounds to the origin for ground lying from x 10 to 30.
    bool first = true;
    for (std::size_t m = 0; m < input.walkable.size(); ++m) {
        const NavTriangleMesh& mesh = input.walkable[m];
        // Lets the triangle loop below read i + 2 at every step.
        Require(mesh.indices.size() % 3 == 0,
                "walkable mesh " + std::to_string(m) +
                    " has an index count that is not a multiple of 3");
        // Read before this mesh's vertices are appended. After a first mesh of 4 vertices it is 4,
        // and the second mesh's index 2 is stored as 6.
        const int base = static_cast<int>(g.verts.size() / 3);
        for (const glm::vec3& v : mesh.vertices) {
            g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
            g.min = first ? v : glm::min(g.min, v);
            g.max = first ? v : glm::max(g.max, v);
            first = false;
        }
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                // All three corners are checked before the slope test below uses them to read
                // vertices.
                Require(mesh.indices[i + k] < mesh.vertices.size(),
                        "walkable mesh " + std::to_string(m) + " has index " +
                            std::to_string(mesh.indices[i + k]) + " past its " +
                            std::to_string(mesh.vertices.size()) + " vertices");
                g.tris.push_back(base + static_cast<int>(mesh.indices[i + k]));
            }
            const bool walk =
                IsWalkable(mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                           mesh.vertices[mesh.indices[i + 2]], minUp);
            // Steep triangles are kept with the null area: they still rasterise into solid spans
            // that take up space, but offer no ground to walk on.
            g.areas.push_back(walk ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
    // Counts triangles of either area. Input that is entirely too steep passes here and is caught
    // by the checks at the end of the bake.
    Require(!g.tris.empty(), "no walkable triangles to bake");
    return g;
}

// Height and radius round up and climb rounds down, so the agent is never taken for smaller or
// more able than it is. With cells of 0.25 both ways, height 2.0, climb 0.6 and radius 0.4 become
// 8, 2 and 2 cells.
Grid MakeGrid(const NavSettings& s, const Geometry& g) {
    Grid grid;
    grid.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    grid.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    grid.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // The border lets the filters and the erosion see real ground past the tile's edge; without it
    // they would treat each tile edge as the end of the ground. A radius of 2 cells gives a border
    // of 5.
    grid.border = grid.walkableRadius + 3;
    grid.tileSize = s.tileSize;
    Require(grid.walkableHeight >= 3, "agent height must span at least 3 cell heights");
    // CompressLayer narrows layer sizes to single bytes and relies on this limit. With a border of
    // 5, a tile size of 245 just fits and 246 throws.
    Require(grid.tileSize + 2 * grid.border <= 255,
            "tile size plus the agent border exceeds 255 cells; use a smaller tile size");
    grid.tileWorld = static_cast<float>(grid.tileSize) * s.cellSize;
    // Ground with no extent along an axis still gets one tile. An extent of 30 with tiles 12 wide
    // gives 3.
    grid.tilesX = std::max(1, static_cast<int>(std::ceil((g.max.x - g.min.x) / grid.tileWorld)));
    grid.tilesZ = std::max(1, static_cast<int>(std::ceil((g.max.z - g.min.z) / grid.tileWorld)));
    return grid;
}

// Triangle indices per tile, by each triangle's footprint widened by the tile border.
std::vector<std::vector<int>> BucketTriangles(const Geometry& g, const Grid& grid, float cellSize) {
    // Laid out as x + z * tilesX, the order BuildAllLayers undoes with % and /.
    std::vector<std::vector<int>> buckets(static_cast<std::size_t>(grid.tilesX * grid.tilesZ));
    // Widening puts a triangle into each tile whose border it reaches. With a pad of 1.25 and
    // tiles 12 wide from 0, a footprint from 9 to 11.5 becomes 7.75 to 12.75 and is listed in
    // tiles 0 and 1, though it lies within tile 0.
    const float pad = static_cast<float>(grid.border) * cellSize;
    auto tileOf = [&](float v, float origin, int count) {
        const int t = static_cast<int>(std::floor((v - origin) / grid.tileWorld));
        // The pad can reach outside the grid, and a point on the far edge floors one too high:
        // with two tiles of 12, x at 24 gives 2 and is brought back to 1.
        return std::clamp(t, 0, count - 1);
    };
    for (std::size_t t = 0; t < g.areas.size(); ++t) {
        // Slot 0 is x and slot 1 is z; height plays no part in choosing tiles.
        float lo[2] = {1e30f, 1e30f};
        float hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.verts[static_cast<std::size_t>(g.tris[t * 3 + k]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        const int x0 = tileOf(lo[0] - pad, g.min.x, grid.tilesX);
        const int x1 = tileOf(hi[0] + pad, g.min.x, grid.tilesX);
        const int z0 = tileOf(lo[1] - pad, g.min.z, grid.tilesZ);
        const int z1 = tileOf(hi[1] + pad, g.min.z, grid.tilesZ);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                buckets[static_cast<std::size_t>(x + z * grid.tilesX)].push_back(
                    static_cast<int>(t));
            }
        }
    }
    return buckets;
}

void MarkObstacles(rcContext& ctx, const NavBuildInput& input, rcCompactHeightfield& chf) {
    // Reaching down by the climb covers ground that sits a little above an obstacle's base.
    const float reach = input.settings.maxClimb + input.settings.cellHeight;
    for (const NavBox& box : input.boxes) {
        const float yaw = glm::radians(box.yawDegrees);
        const float c = std::cos(yaw);
        const float s = std::sin(yaw);
        float verts[12];
        // The corners go round the rectangle in turn, since the marking call expects a convex
        // outline.
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (int i = 0; i < 4; ++i) {
            const float lx = corners[i][0] * box.halfExtents.x;
            const float lz = corners[i][1] * box.halfExtents.z;
            // Turns the corner about the vertical axis. At yaw 90 with half extents 2 and 1, the
            // corner (1, 1) is (2, 1) before turning and lands at (1, -2) from the center.
            verts[i * 3 + 0] = box.center.x + lx * c + lz * s;
            verts[i * 3 + 1] = box.center.y;
            verts[i * 3 + 2] = box.center.z - lx * s + lz * c;
        }
        rcMarkConvexPolyArea(&ctx, verts, 4, box.center.y - box.halfExtents.y - reach,
                             box.center.y + box.halfExtents.y, RC_NULL_AREA, chf);
    }
    for (const NavCylinder& cyl : input.cylinders) {
        // The base drops by the reach and the height grows by as much, so the top stays where it
        // was.
        const float base[3] = {cyl.base.x, cyl.base.y - reach, cyl.base.z};
        rcMarkCylinderArea(&ctx, base, cyl.radius, cyl.height + reach, RC_NULL_AREA, chf);
    }
}

// Half a cell below the lowest ground, so that flat ground there rasterises to exactly half a
// cell above itself, which the mesh process takes back off.
float HeightfieldFloor(const NavSettings& s, const Geometry& g) {
    // For lowest ground at 1.0 and a cell height of 0.2 the floor is 0.9. The ground ends inside
    // the first cell, whose top is 1.1, and the shift of 0.1 in the mesh process brings that back
    // to 1.0.
    return g.min.y - 0.5f * s.cellHeight;
}

struct TileTriangles {
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Copies the picked triangles into contiguous arrays, as Recast reads them. The indices still
// refer to the shared vertex array, so no vertices are copied per tile.
TileTriangles GatherTriangles(const Geometry& g, const std::vector<int>& picked) {
    TileTriangles out;
    out.tris.reserve(picked.size() * 3);
    out.areas.reserve(picked.size());
    for (int t : picked) {
        const auto i = static_cast<std::size_t>(t);
        out.tris.insert(out.tris.end(), {g.tris[i * 3], g.tris[i * 3 + 1], g.tris[i * 3 + 2]});
        out.areas.push_back(g.areas[i]);
    }
    return out;
}

// The walkable cells of one tile and its border: rasterised, filtered, cut and eroded.
DetourPtr<rcCompactHeightfield> BuildTileCells(rcContext& ctx, const NavBuildInput& input,
                                               const Geometry& g, const Grid& grid,
                                               const std::vector<int>& picked, int tx, int ty) {
    const NavSettings& s = input.settings;
    // A tile of 48 cells with a border of 5 is rasterised as 58 by 58.
    const int size = grid.tileSize + 2 * grid.border;
    const float pad = static_cast<float>(grid.border) * s.cellSize;
    // The bounds are the tile's square widened by the border on each side, so neighbours overlap
    // and work from the same ground along their common edge.
    const float bmin[3] = {g.min.x + static_cast<float>(tx) * grid.tileWorld - pad,
                           HeightfieldFloor(s, g),
                           g.min.z + static_cast<float>(ty) * grid.tileWorld - pad};
    const float bmax[3] = {g.min.x + static_cast<float>(tx + 1) * grid.tileWorld + pad, g.max.y,
                           g.min.z + static_cast<float>(ty + 1) * grid.tileWorld + pad};
    const TileTriangles tri = GatherTriangles(g, picked);

    DetourPtr<rcHeightfield> solid(rcAllocHeightfield());
    Require(solid &&
                rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, s.cellSize, s.cellHeight),
            "out of memory creating a heightfield");
    // The climb also serves as the merge threshold: where spans merge with tops that close
    // together, the walkable area wins over the null one.
    Require(rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3),
                                 tri.tris.data(), tri.areas.data(),
                                 static_cast<int>(tri.areas.size()), *solid, grid.walkableClimb),
            "could not rasterize the walkable triangles");
    // The order matters: this filter makes spans walkable, while the next two rule out ledges and
    // spans with too little headroom. Run last, it could bring back a span they had just ruled
    // out.
    rcFilterLowHangingWalkableObstacles(&ctx, grid.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, grid.walkableHeight, grid.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, grid.walkableHeight, *solid);

    DetourPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    Require(chf && rcBuildCompactHeightfield(&ctx, grid.walkableHeight, grid.walkableClimb, *solid,
                                             *chf),
            "could not build the compact heightfield");
    // Obstacles go in before erosion so that agents keep their radius away from them too.
    MarkObstacles(ctx, input, *chf);
    // What stays walkable is where the agent's center may be: a radius of 2 cells of 0.25 keeps it
    // about 0.5 from edges and obstacles.
    Require(rcErodeWalkableArea(&ctx, grid.walkableRadius, *chf),
            "could not erode the walkable area");
    return chf;
}

CompressedLayer CompressLayer(const rcHeightfieldLayer& layer, int tx, int ty, int index,
                              dtTileCacheCompressor& compressor) {
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = ty;
    // Layers stacked in one tile share tx and ty, and this index tells them apart.
    header.tlayer = index;
    dtVcopy(header.bmin, layer.bmin);
    dtVcopy(header.bmax, layer.bmax);
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int dataSize = 0;
    const dtStatus status = dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                  layer.cons, &data, &dataSize);
    // Takes ownership before the status is checked, so the bytes are freed if the check throws.
    LayerBytes owned(data);
    Require(dtStatusSucceed(status), "could not build a tile cache layer");
    return {std::move(owned), dataSize, tx, ty};
}

// One tile may hold several walkable layers stacked above each other.
std::vector<CompressedLayer> BuildTileLayers(rcContext& ctx, const NavBuildInput& input,
                                             const Geometry& g, const Grid& grid,
                                             const std::vector<int>& picked, int tx, int ty,
                                             dtTileCacheCompressor& compressor) {
    std::vector<CompressedLayer> out;
    // No triangles means no layers, which is no error: the grid is a full rectangle and the ground
    // need not fill it.
    if (picked.empty()) return out;
    const DetourPtr<rcCompactHeightfield> chf = BuildTileCells(ctx, input, g, grid, picked, tx, ty);
    DetourPtr<rcHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
    // Given the border, Recast trims those cells off again, so each layer covers just the tile
    // itself.
    Require(
        layers && rcBuildHeightfieldLayers(&ctx, *chf, grid.border, grid.walkableHeight, *layers),
        "could not build heightfield layers");
    for (int i = 0; i < layers->nlayers; ++i) {
        out.push_back(CompressLayer(layers->layers[i], tx, ty, i, compressor));
    }
    return out;
}

// The fewest bits whose power of two reaches n: 1 gives 0, 5 gives 3 and 8 gives 3.
int Log2Ceil(int n) {
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

void InitCache(NavMeshData& data, const NavSettings& s, const Geometry& g, int layerCount) {
    dtTileCacheParams params{};
    dtVcopy(params.orig, &g.min.x);
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.width = s.tileSize;
    params.height = s.tileSize;
    // These three are in world units, unlike the cell counts in Grid used for rasterising.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    params.maxSimplificationError = 1.3f;
    // Each layer takes a tile slot of its own, and the count is rounded up to a power of two: 5
    // layers get 8 slots.
    params.maxTiles = 1 << Log2Ceil(layerCount);
    params.maxObstacles = s.maxObstacles;
    data.cache.reset(dtAllocTileCache());
    Require(data.cache != nullptr, "out of memory allocating the tile cache");
    // The cache keeps pointers to these three helpers, so they must exist by now and live as long
    // as it does; that is why the data owns them.
    Require(dtStatusSucceed(data.cache->init(&params, data.alloc.get(), data.compressor.get(),
                                             data.meshProcess.get())),
            "could not initialise the tile cache");
}

void InitMesh(NavMeshData& data, const NavSettings& s, const Geometry& g, int layerCount) {
    const int tileBits = Log2Ceil(layerCount);
    // In Detour's 32-bit polygon references, tile and polygon numbers share 22 bits here, leaving
    // the 10 that Detour demands for its salt. At 14 tile bits, 8 remain for polygons, which is
    // 256 in a tile.
    Require(tileBits <= 14, "too many navmesh tiles; use a larger tile size");
    dtNavMeshParams params{};
    // Origin and tile size must match those given to the cache, or its tiles would not line up
    // with the navmesh grid.
    dtVcopy(params.orig, &g.min.x);
    params.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
    params.tileHeight = params.tileWidth;
    params.maxTiles = layerCount;
    // With 5 layers, 3 bits go to the tile and 19 to the polygon.
    params.maxPolys = 1 << (22 - tileBits);
    data.mesh.reset(dtAllocNavMesh());
    Require(data.mesh != nullptr, "out of memory allocating the navmesh");
    Require(dtStatusSucceed(data.mesh->init(&params)), "could not initialise the navmesh");
}

int CountPolygons(const dtNavMesh& mesh) {
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // The loop visits every slot, and a slot that holds no tile has no header.
        if (tile != nullptr && tile->header != nullptr) count += tile->header->polyCount;
    }
    return count;
}

constexpr const char* kNothingLeft =
    "nothing walkable is left after the bake (ground too small, too steep or covered for the "
    "agent's size)";

// Tiles are independent until they meet in the cache, so they are cut on several threads; the
// result is in tile order whatever thread cut which tile.
std::vector<CompressedLayer> BuildAllLayers(const NavBuildInput& input, const Geometry& g,
                                            const Grid& grid, dtTileCacheCompressor& compressor) {
    const auto buckets = BucketTriangles(g, grid, input.settings.cellSize);
    const int tiles = grid.tilesX * grid.tilesZ;
    // Sized before the threads start and written by tile number, so no two threads share an entry
    // and the results need no lock.
    std::vector<std::vector<CompressedLayer>> perTile(static_cast<std::size_t>(tiles));
    std::atomic<int> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&] {
        // One context per thread, with logging and timers switched off.
        rcContext ctx(false);
        // The atomic counter hands out each tile number once, so a thread that drew quick tiles
        // simply takes more of them.
        for (int i = next++; i < tiles; i = next++) {
            try {
                // The threads share one compressor, which works because the pass-through one holds
                // no state.
                perTile[static_cast<std::size_t>(i)] =
                    BuildTileLayers(ctx, input, g, grid, buckets[static_cast<std::size_t>(i)],
                                    i % grid.tilesX, i / grid.tilesX, compressor);
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is held
                // here. The first one is kept, and the remaining tiles are still cut before it is
                // rethrown.
                const std::lock_guard<std::mutex> hold(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    // The calling thread works too, hence one less. An unknown core count reads as 0 and gives no
    // helpers; 8 cores give 3, though a grid of 2 tiles starts only 1.
    const int helpers =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxBakeThreads) - 1;
    {
        // The threads are joined when this block ends, so the failure and the results are final
        // when read below.
        std::vector<std::jthread> pool;
        for (int t = 0; t < std::min(helpers, tiles - 1); ++t)
            pool.emplace_back(work);
        work();
    }
    if (failure) std::rethrow_exception(failure);
    std::vector<CompressedLayer> layers;
    for (auto& tile : perTile)
        std::move(tile.begin(), tile.end(), std::back_inserter(layers));
    return layers;
}

// Hands the layers to the cache, then builds the navmesh tiles from them. The layers of one tile
// are adjacent, and one call builds them all.
void AddLayers(NavMeshData& data, std::vector<CompressedLayer>& layers) {
    // Every layer goes in before any navmesh tile is built, because building a tile uses the
    // layers the cache holds at that moment.
    for (CompressedLayer& layer : layers) {
        const dtStatus status =
            data.cache->addTile(layer.data.get(), layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
        // On failure the cache has not taken the bytes, and the layer still frees them; ownership
        // is given up only after this check.
        Require(dtStatusSucceed(status), "could not add a layer to the tile cache");
        layer.data.release();  // the cache frees it from now on
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Layers at (0, 0), (0, 0) and (1, 0) lead to two build calls.
        if (i > 0 && layers[i].tx == layers[i - 1].tx && layers[i].ty == layers[i - 1].ty) continue;
        const dtStatus status =
            data.cache->buildNavMeshTilesAt(layers[i].tx, layers[i].ty, data.mesh.get());
        Require(dtStatusSucceed(status), "could not build navmesh tiles");
    }
}

}  // namespace

NavMeshData BakeNavMesh(const NavBuildInput& input) {
    ValidateSettings(input.settings);
    const Geometry geometry = CollectGeometry(input);
    const Grid grid = MakeGrid(input.settings, geometry);

    NavMeshData data;
    data.alloc = std::make_unique<dtTileCacheAlloc>();
    data.compressor = std::make_unique<PassThroughCompressor>();
    data.meshProcess = std::make_unique<WalkFlagsProcess>(input.settings.cellHeight);

    std::vector<CompressedLayer> layers = BuildAllLayers(input, geometry, grid, *data.compressor);
    Require(!layers.empty(), kNothingLeft);
    const int layerCount = static_cast<int>(layers.size());
    // The cache and the navmesh are both sized by the layer count, so they can only be set up once
    // every tile is cut.
    InitCache(data, input.settings, geometry, layerCount);
    InitMesh(data, input.settings, geometry, layerCount);
    AddLayers(data, layers);
    // Layers may exist and still yield no polygon, so the finished navmesh is checked as well.
    Require(CountPolygons(*data.mesh) > 0, kNothingLeft);
    return data;
}

}  // namespace engine::nav_detail

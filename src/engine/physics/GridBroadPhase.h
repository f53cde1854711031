#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Shapes.h"

namespace engine {

// Candidate pairs from a uniform grid over the ground plane (X and Z; the island is flat, so
// height only enters the box test). Each box goes into every cell it covers and a pair is
// reported only from the first cell both cover, so once. Cells are hashed into buckets and
// bucketed by counting, so a step costs time in proportion to the boxes, wherever they are. A
// box covering more cells than kMaxCellsPerBox is tested against every other box instead.
class GridBroadPhase {
  public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    static constexpr int kMaxCellsPerBox = 256;

    explicit GridBroadPhase(float cellSize);
    float cellSize() const { return cellSize_; }

    // Pairs (i, j), i < j, of boxes that overlap where at least one of the two is flagged in
    // `wanted` (pairs of unwanted boxes can never make a contact), in no particular order.
    // Boxes must be finite.
    const std::vector<Pair>& FindPairs(const std::vector<Aabb>& boxes,
                                       const std::vector<std::uint8_t>& wanted);

  private:
    struct Cells {
        int x0, z0, x1, z1;
    };
    struct Entry {
        std::uint64_t cell;
        std::uint32_t box;
    };

    Cells CellsOf(const Aabb& box) const;
    void FillBuckets();
    void PairsInCells(const std::vector<Aabb>& boxes, const std::vector<std::uint8_t>& wanted);
    void PairsWithLarge(const std::vector<Aabb>& boxes, const std::vector<std::uint8_t>& wanted);

    float cellSize_;
    std::vector<Cells> cells_;
    std::vector<Entry> entries_;
    std::vector<Entry> bucketed_;
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> cursor_;
    unsigned bucketShift_ = 0;
    std::vector<std::uint32_t> large_;
    std::vector<std::uint8_t> isLarge_;
    std::vector<Pair> pairs_;
};

}  // namespace engine

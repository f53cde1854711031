#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Shapes.h"

namespace engine {

// An index of boxes on a uniform grid over the ground plane (X and Z; the island is flat, so
// height only enters the box test). Each box goes into every cell it covers; a pair, or a box
// and a query, is reported only from the first cell both cover, so once. Cells are hashed into
// buckets and bucketed by counting, so building costs time in proportion to the boxes, wherever
// they are. A box covering more cells than kMaxCellsPerBox is tested against every other box
// instead. Boxes must be finite. The index keeps its own copy of the boxes: it answers for them
// as they were at Build, until the next Build.
class GridBroadPhase {
  public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    static constexpr int kMaxCellsPerBox = 256;

    explicit GridBroadPhase(float cellSize);
    float cellSize() const { return cellSize_; }

    // Indexes `boxes` in place of what was indexed; box i is known as i.
    void Build(const std::vector<Aabb>& boxes);
    std::size_t size() const { return boxes_.size(); }

    // Pairs (i, j), i < j, of indexed boxes that overlap where at least one of the two is
    // flagged in `wanted` (pairs of unwanted boxes can never make a contact), in no particular
    // order.
    const std::vector<Pair>& FindPairs(const std::vector<std::uint8_t>& wanted);

    // Calls visit(i) once for every indexed box i that overlaps `box`, in no particular order.
    template <class Visit>
    void Query(const Aabb& box, Visit&& visit) const;

  private:
    struct Cells {
        int x0, z0, x1, z1;
    };
    struct Entry {
        std::uint64_t cell;
        std::uint32_t box;
    };

    static std::uint64_t Key(int x, int z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(z);
    }
    static bool IsLarge(const Cells& c) {
        return (std::int64_t(c.x1) - c.x0 + 1) * (std::int64_t(c.z1) - c.z0 + 1) > kMaxCellsPerBox;
    }
    std::size_t BucketOf(std::uint64_t cell) const {
        return static_cast<std::size_t>((cell * 0x9E3779B97F4A7C15ull) >> bucketShift_);
    }
    Cells CellsOf(const Aabb& box) const;
    void FillBuckets();
    void PairsInCells(const std::vector<std::uint8_t>& wanted);
    void PairsWithLarge(const std::vector<std::uint8_t>& wanted);

    float cellSize_;
    std::vector<Aabb> boxes_;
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

template <class Visit>
void GridBroadPhase::Query(const Aabb& box, Visit&& visit) const {
    const Cells q = CellsOf(box);
    if (IsLarge(q) || bucketStart_.size() < 2) {
        for (std::uint32_t i = 0; i < boxes_.size(); ++i)
            if (Overlaps(box, boxes_[i])) visit(i);
        return;
    }
    for (int x = q.x0; x <= q.x1; ++x) {
        for (int z = q.z0; z <= q.z1; ++z) {
            const std::uint64_t cell = Key(x, z);
            const std::size_t b = BucketOf(cell);
            for (std::uint32_t p = bucketStart_[b], end = bucketStart_[b + 1]; p < end; ++p) {
                const Entry& e = bucketed_[p];
                if (e.cell != cell || !Overlaps(box, boxes_[e.box])) continue;
                // Only the first shared cell reports the box.
                const Cells& c = cells_[e.box];
                if (Key(std::max(q.x0, c.x0), std::max(q.z0, c.z0)) == cell) visit(e.box);
            }
        }
    }
    for (const std::uint32_t big : large_)
        if (Overlaps(box, boxes_[big])) visit(big);
}

}  // namespace engine

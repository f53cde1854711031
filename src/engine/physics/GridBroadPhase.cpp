/*
 * Finds overlapping box pairs by sorting boxes into hashed grid cells. Build() must come before a
 * search: it copies the boxes, sets oversized ones aside and groups the remaining cell entries by
 * bucket. FindPairs() then tests boxes sharing a cell, and afterwards the oversized ones against
 * the whole set. The results refer to boxes by their index in the list given to Build().
 */
#include "engine/physics/GridBroadPhase.h"

#include <cmath>

namespace engine {

namespace {

// Keeps far-away coordinates from overflowing the packed cell key.
int CellIndex(float coordinate, float cellSize) {
    constexpr float kLimit = 1 << 30;
    // Flooring sends -0.5 to cell -1 at cell size 1, where truncation would merge it into cell 0.
    return static_cast<int>(std::clamp(std::floor(coordinate / cellSize), -kLimit, kLimit));
}

}  // namespace

// A zero, negative or NaN size falls back to 1, as coordinates are divided by it.
GridBroadPhase::GridBroadPhase(float cellSize) : cellSize_(cellSize > 0.0f ? cellSize : 1.0f) {}

GridBroadPhase::Cells GridBroadPhase::CellsOf(const Aabb& box) const {
    return {CellIndex(box.min.x, cellSize_), CellIndex(box.min.z, cellSize_),
            CellIndex(box.max.x, cellSize_), CellIndex(box.max.z, cellSize_)};
}

void GridBroadPhase::Build(const std::vector<Aabb>& boxes) {
    boxes_.assign(boxes.begin(), boxes.end());
    entries_.clear();
    large_.clear();
    cells_.resize(boxes_.size());
    isLarge_.assign(boxes_.size(), 0);
    for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
        const Cells c = cells_[i] = CellsOf(boxes_[i]);
        if (IsLarge(c)) {
            isLarge_[i] = 1;
            large_.push_back(i);
            continue;
        }
        for (int x = c.x0; x <= c.x1; ++x)
            for (int z = c.z0; z <= c.z1; ++z)
                entries_.push_back({Key(x, z), i});
    }
    FillBuckets();
}

// Needs one flag in `wanted` for each indexed box. The returned list is a member that the next
// call clears and refills.
const std::vector<GridBroadPhase::Pair>& GridBroadPhase::FindPairs(
    const std::vector<std::uint8_t>& wanted) {
    pairs_.clear();
    PairsInCells(wanted);
    PairsWithLarge(wanted);
    return pairs_;
}

void GridBroadPhase::FillBuckets() {
    // About two buckets per entry keeps unrelated cells mostly apart.
    unsigned bits = 6;
    // With 100 entries this stops at 8 bits: 256 buckets and a shift of 56, which keeps the top 8
    // bits of the hash.
    while ((std::size_t(1) << bits) < 2 * entries_.size())
        ++bits;
    bucketShift_ = 64 - bits;
    const std::size_t buckets = std::size_t(1) << bits;
    bucketStart_.assign(buckets + 1, 0);
    // Counting one slot up lets the running sum turn counts into start positions: counts 2, 0, 3
    // become 0, 2, 2, 5, and bucket b spans bucketStart_[b] to bucketStart_[b + 1].
    for (const Entry& e : entries_)
        ++bucketStart_[BucketOf(e.cell) + 1];
    for (std::size_t b = 0; b < buckets; ++b)
        bucketStart_[b + 1] += bucketStart_[b];
    // Placing in entry order keeps each bucket in box order.
    bucketed_.resize(entries_.size());
    // Placing advances these copies, so bucketStart_ stays intact for the searches.
    cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (const Entry& e : entries_)
        bucketed_[cursor_[BucketOf(e.cell)]++] = e;
}

void GridBroadPhase::PairsInCells(const std::vector<std::uint8_t>& wanted) {
    for (std::size_t b = 0; b + 1 < bucketStart_.size(); ++b) {
        const std::uint32_t end = bucketStart_[b + 1];
        for (std::uint32_t p = bucketStart_[b]; p < end; ++p) {
            const Entry& ep = bucketed_[p];
            for (std::uint32_t q = p + 1; q < end; ++q) {
                const Entry& eq = bucketed_[q];
                // A bucket may hold several cells.
                if (eq.cell != ep.cell || (!wanted[ep.box] && !wanted[eq.box])) continue;
                if (!Overlaps(boxes_[ep.box], boxes_[eq.box])) continue;
                // Only the first shared cell reports the pair.
                const Cells& ci = cells_[ep.box];
                const Cells& cj = cells_[eq.box];
                // Boxes covering x cells 0 to 2 and 1 to 3 in the same z row share cells 1 and 2;
                // the larger of the two starts picks cell 1.
                if (Key(std::max(ci.x0, cj.x0), std::max(ci.z0, cj.z0)) != ep.cell) continue;
                // Already lower index first, because entries within a bucket are in box order.
                pairs_.emplace_back(ep.box, eq.box);
            }
        }
    }
}

void GridBroadPhase::PairsWithLarge(const std::vector<std::uint8_t>& wanted) {
    for (const std::uint32_t big : large_) {
        for (std::uint32_t other = 0; other < boxes_.size(); ++other) {
            // Two large boxes meet once, from the lower index.
            if (other == big || (isLarge_[other] && other < big)) continue;
            if (!wanted[big] && !wanted[other]) continue;
            // A small box may have the lower index, so the pair is put in order here.
            if (Overlaps(boxes_[big], boxes_[other]))
                pairs_.emplace_back(std::min(big, other), std::max(big, other));
        }
    }
}

}  // namespace engine

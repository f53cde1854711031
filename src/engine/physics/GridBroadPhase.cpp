#include "engine/physics/GridBroadPhase.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keeps far-away coordinates from overflowing the packed cell key.
int CellIndex(float coordinate, float cellSize) {
    constexpr float kLimit = 1 << 30;
    return static_cast<int>(std::clamp(std::floor(coordinate / cellSize), -kLimit, kLimit));
}

std::uint64_t Key(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
}

}  // namespace

GridBroadPhase::GridBroadPhase(float cellSize) : cellSize_(cellSize > 0.0f ? cellSize : 1.0f) {}

GridBroadPhase::Cells GridBroadPhase::CellsOf(const Aabb& box) const {
    return {CellIndex(box.min.x, cellSize_), CellIndex(box.min.z, cellSize_),
            CellIndex(box.max.x, cellSize_), CellIndex(box.max.z, cellSize_)};
}

const std::vector<GridBroadPhase::Pair>& GridBroadPhase::FindPairs(
    const std::vector<Aabb>& boxes, const std::vector<std::uint8_t>& wanted) {
    pairs_.clear();
    entries_.clear();
    large_.clear();
    cells_.resize(boxes.size());
    isLarge_.assign(boxes.size(), 0);
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const Cells c = cells_[i] = CellsOf(boxes[i]);
        const std::int64_t count =
            (std::int64_t(c.x1) - c.x0 + 1) * (std::int64_t(c.z1) - c.z0 + 1);
        if (count > kMaxCellsPerBox) {
            isLarge_[i] = 1;
            large_.push_back(i);
            continue;
        }
        for (int x = c.x0; x <= c.x1; ++x)
            for (int z = c.z0; z <= c.z1; ++z)
                entries_.push_back({Key(x, z), i});
    }
    FillBuckets();
    PairsInCells(boxes, wanted);
    PairsWithLarge(boxes, wanted);
    return pairs_;
}

void GridBroadPhase::FillBuckets() {
    // About two buckets per entry keeps unrelated cells mostly apart.
    unsigned bits = 6;
    while ((std::size_t(1) << bits) < 2 * entries_.size())
        ++bits;
    bucketShift_ = 64 - bits;
    const std::size_t buckets = std::size_t(1) << bits;
    auto bucketOf = [this](std::uint64_t cell) {
        return static_cast<std::size_t>((cell * 0x9E3779B97F4A7C15ull) >> bucketShift_);
    };
    bucketStart_.assign(buckets + 1, 0);
    for (const Entry& e : entries_)
        ++bucketStart_[bucketOf(e.cell) + 1];
    for (std::size_t b = 0; b < buckets; ++b)
        bucketStart_[b + 1] += bucketStart_[b];
    // Placing in entry order keeps each bucket in box order.
    bucketed_.resize(entries_.size());
    cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (const Entry& e : entries_)
        bucketed_[cursor_[bucketOf(e.cell)]++] = e;
}

void GridBroadPhase::PairsInCells(const std::vector<Aabb>& boxes,
                                  const std::vector<std::uint8_t>& wanted) {
    for (std::size_t b = 0; b + 1 < bucketStart_.size(); ++b) {
        const std::uint32_t end = bucketStart_[b + 1];
        for (std::uint32_t p = bucketStart_[b]; p < end; ++p) {
            const Entry& ep = bucketed_[p];
            for (std::uint32_t q = p + 1; q < end; ++q) {
                const Entry& eq = bucketed_[q];
                // A bucket may hold several cells.
                if (eq.cell != ep.cell || (!wanted[ep.box] && !wanted[eq.box])) continue;
                if (!Overlaps(boxes[ep.box], boxes[eq.box])) continue;
                // Only the first shared cell reports the pair.
                const Cells& ci = cells_[ep.box];
                const Cells& cj = cells_[eq.box];
                if (Key(std::max(ci.x0, cj.x0), std::max(ci.z0, cj.z0)) != ep.cell) continue;
                pairs_.emplace_back(ep.box, eq.box);
            }
        }
    }
}

void GridBroadPhase::PairsWithLarge(const std::vector<Aabb>& boxes,
                                    const std::vector<std::uint8_t>& wanted) {
    for (const std::uint32_t big : large_) {
        for (std::uint32_t other = 0; other < boxes.size(); ++other) {
            // Two large boxes meet once, from the lower index.
            if (other == big || (isLarge_[other] && other < big)) continue;
            if (!wanted[big] && !wanted[other]) continue;
            if (Overlaps(boxes[big], boxes[other]))
                pairs_.emplace_back(std::min(big, other), std::max(big, other));
        }
    }
}

}  // namespace engine

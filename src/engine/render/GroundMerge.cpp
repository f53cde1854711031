#include "engine/render/GroundMerge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace {

// The plane is swept in slabs between every x where an edge starts, ends or crosses another:
// inside a slab no two edges cross, so they stack in z and the strips between them are the
// pieces. The sweep runs along a turned axis so that no authored edge is parallel to it.
using P = glm::dvec2;

using Mask = std::uint64_t;
constexpr int kMaxLayers = 64;

struct Edge {
    P a, b;       // sweep coordinates, a.x < b.x
    Mask layers;  // whose outline runs here (several where outlines coincide)

    double ZAt(double x) const {
        if (x == a.x) return a.y;
        if (x == b.x) return b.y;
        return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
    }
};

struct Sweep {
    double c = 1.0, s = 0.0;  // the turn from world (x, z) into sweep coordinates

    P In(glm::vec2 p) const { return {c * p.x - s * p.y, s * p.x + c * p.y}; }
    glm::vec2 Out(P p) const {
        return {static_cast<float>(c * p.x + s * p.y), static_cast<float>(-s * p.x + c * p.y)};
    }
};

// What a point of the plane shows: the highest layer over it and the colour seen there.
struct Look {
    int top = -1;
    float height = 0.0f;
    glm::vec3 color{0.0f};
};

class Merger {
  public:
    explicit Merger(std::span<const GroundLayer> layers) : layers_(layers) {}

    MeshData Run() {
        ChooseSweep();
        CollectEdges();
        SplitCoinciding();
        CollectSlabs();
        for (std::size_t k = 0; k + 1 < xs_.size(); ++k)
            Slab(k);
        CollectBreaks();
        for (const Span& piece : pieces_)
            Piece(piece);
        for (const Span& wall : walls_)
            Wall(wall);
        Bands();
        return std::move(mesh_);
    }

  private:
    void ChooseSweep() {
        // Turns tried in order until no edge runs along the sweep (within a hair).
        for (double angle = 0.3819660113; angle < 6.3; angle += 0.1180339887) {
            sweep_ = {std::cos(angle), std::sin(angle)};
            bool clear = true;
            for (const GroundLayer& layer : layers_) {
                for (std::size_t i = 0; i < layer.outline.size() && clear; ++i) {
                    const P p = sweep_.In(layer.outline[i]);
                    const P q = sweep_.In(layer.outline[(i + 1) % layer.outline.size()]);
                    const double length = glm::length(q - p);
                    clear = length == 0.0 || std::abs(q.x - p.x) > 1e-7 * length;
                }
            }
            if (clear) return;
        }
    }

    void CollectEdges() {
        if (layers_.size() > kMaxLayers)
            throw std::invalid_argument("more than " + std::to_string(kMaxLayers) +
                                        " ground layers");
        for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
            const auto& outline = layers_[l].outline;
            int distinct = 0;
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const P p = sweep_.In(outline[i]);
                const P q = sweep_.In(outline[(i + 1) % outline.size()]);
                if (p == q) continue;
                ++distinct;
                const Mask bit = Mask{1} << l;
                edges_.push_back(p.x < q.x ? Edge{p, q, bit} : Edge{q, p, bit});
                xs_.push_back(p.x);
            }
            if (distinct < 3)
                throw std::invalid_argument("ground layer " + std::to_string(l) +
                                            " has fewer than three distinct points");
        }
    }

    static double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }

    // Outlines that run along one another share one edge over that stretch, which crosses all
    // their layers at once: two edges a hair apart would leave a sliver between them.
    void SplitCoinciding() {
        double scale = 1.0;
        for (const Edge& e : edges_)
            scale = std::max(
                {scale, std::abs(e.a.x), std::abs(e.a.y), std::abs(e.b.x), std::abs(e.b.y)});
        const double hair = 1e-9 * scale;
        std::vector<std::vector<P>> cuts(edges_.size());
        for (std::size_t i = 0; i < edges_.size(); ++i) {
            const Edge& e = edges_[i];
            const P r = e.b - e.a;
            const double length = glm::length(r);
            for (std::size_t j = 0; j < edges_.size(); ++j) {
                if (i == j) continue;
                for (const P& p : {edges_[j].a, edges_[j].b}) {
                    if (p.x <= e.a.x || p.x >= e.b.x) continue;
                    if (std::abs(Cross(r, p - e.a)) / length <= hair) cuts[i].push_back(p);
                }
            }
        }
        std::map<std::pair<std::pair<double, double>, std::pair<double, double>>, Mask> merged;
        for (std::size_t i = 0; i < edges_.size(); ++i) {
            std::vector<P> points = cuts[i];
            points.push_back(edges_[i].a);
            points.push_back(edges_[i].b);
            std::sort(points.begin(), points.end(),
                      [](const P& a, const P& b) { return a.x < b.x; });
            for (std::size_t k = 0; k + 1 < points.size(); ++k) {
                if (points[k].x == points[k + 1].x) continue;
                merged[{{points[k].x, points[k].y}, {points[k + 1].x, points[k + 1].y}}] ^=
                    edges_[i].layers;
            }
        }
        edges_.clear();
        for (const auto& [ends, layers] : merged)
            if (layers)
                edges_.push_back({{ends.first.first, ends.first.second},
                                  {ends.second.first, ends.second.second},
                                  layers});
    }

    void CollectSlabs() {
        for (std::size_t i = 0; i < edges_.size(); ++i) {
            for (std::size_t j = i + 1; j < edges_.size(); ++j) {
                const Edge& e = edges_[i];
                const Edge& f = edges_[j];
                if (e.b.x < f.a.x || f.b.x < e.a.x) continue;
                const P r = e.b - e.a, q = f.b - f.a;
                const double d = Cross(r, q);
                if (d == 0.0) continue;  // parallel: their ends are slab bounds already
                const double t = Cross(f.a - e.a, q) / d;
                const double u = Cross(f.a - e.a, r) / d;
                if (t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0) xs_.push_back(e.a.x + t * r.x);
            }
        }
        std::sort(xs_.begin(), xs_.end());
        xs_.erase(std::unique(xs_.begin(), xs_.end()), xs_.end());
        // Per slab bound, the z of every edge that reaches it from either side: the pieces on
        // both sides take them all as vertices.
        bounds_.assign(xs_.size(), {});
        for (const Edge& e : edges_) {
            const auto first = std::lower_bound(xs_.begin(), xs_.end(), e.a.x) - xs_.begin();
            const auto last = std::lower_bound(xs_.begin(), xs_.end(), e.b.x) - xs_.begin();
            for (auto k = first; k <= last && k < static_cast<long>(xs_.size()); ++k)
                bounds_[k].push_back(e.ZAt(xs_[k]));
        }
        for (auto& zs : bounds_) {
            std::sort(zs.begin(), zs.end());
            zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
        }
    }

    const Look& LookOf(Mask mask) {
        auto found = looks_.find(mask);
        if (found != looks_.end()) return found->second;
        std::vector<int> stack;
        for (int l = 0; l < static_cast<int>(layers_.size()); ++l)
            if (mask & (Mask{1} << l)) stack.push_back(l);
        // Highest first; of two at one height the later one, as it would draw over.
        std::sort(stack.begin(), stack.end(), [&](int a, int b) {
            return layers_[a].height != layers_[b].height ? layers_[a].height > layers_[b].height
                                                          : a > b;
        });
        Look look;
        if (!stack.empty()) {
            look.top = stack.front();
            look.height = layers_[look.top].height;
        }
        float through = 1.0f;
        for (std::size_t i = 0; i < stack.size() && through > 0.0f; ++i) {
            const glm::vec4 c = layers_[stack[i]].color;
            const float alpha = i + 1 == stack.size() ? 1.0f : std::clamp(c.a, 0.0f, 1.0f);
            look.color += through * alpha * glm::vec3(c);
            through *= 1.0f - alpha;
        }
        return looks_.emplace(mask, look).first->second;
    }

    glm::vec3 World(P p, float height) const {
        const glm::vec2 w = sweep_.Out(p);
        return {w.x, height, w.y};
    }

    // A triangle wound to face `facing` (cross(b - a, c - a) along it, as MeshData has it).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 facing) {
        const auto& v = mesh_.positions;
        const glm::vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(n, n) <= 0.0f) return;
        if (glm::dot(n, facing) < 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec3 color) {
        mesh_.positions.push_back(position);
        mesh_.normals.push_back(normal);
        mesh_.colors.push_back(color);
        return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    }

    // A run of slabs first..last over which the same two edges bound the same stack of layers
    // (a piece of top face), or over which one edge steps down from one stack to another (a
    // wall). Neighbouring slabs merge into one run, so that a piece is as long as its edges.
    struct Span {
        int lo = -1, hi = -1;  // edges: below and above (a piece); the edge twice (a wall)
        Mask mask = 0;         // the stack (a piece); the high side's (a wall)
        Mask low = 0;          // a wall's low side
        bool highBelow = false;
        std::size_t first = 0, last = 0;
    };

    // Extends the run of the same kind that reached the previous slab, or starts one.
    static void Extend(std::vector<Span>& runs, std::map<std::pair<int, int>, std::size_t>& open,
                       std::map<std::pair<int, int>, std::size_t>& next, const Span& run,
                       std::size_t k) {
        const std::pair<int, int> key{run.lo, run.highBelow ? -1 - run.hi : run.hi};
        const auto found = open.find(key);
        if (found != open.end()) {
            Span& previous = runs[found->second];
            if (previous.last + 1 == k && previous.mask == run.mask && previous.low == run.low) {
                previous.last = k;
                next[key] = found->second;
                return;
            }
        }
        runs.push_back(run);
        runs.back().first = runs.back().last = k;
        next[key] = runs.size() - 1;
    }

    void Slab(std::size_t k) {
        const double x0 = xs_[k], x1 = xs_[k + 1];
        const double xm = 0.5 * (x0 + x1);
        active_.clear();
        for (int e = 0; e < static_cast<int>(edges_.size()); ++e)
            if (edges_[e].a.x <= x0 && edges_[e].b.x >= x1) active_.push_back(e);
        std::sort(active_.begin(), active_.end(),
                  [&](int a, int b) { return edges_[a].ZAt(xm) < edges_[b].ZAt(xm); });
        std::map<std::pair<int, int>, std::size_t> nextPieces, nextWalls;
        Mask inside = 0;
        for (std::size_t i = 0; i < active_.size(); ++i) {
            const int e = active_[i];
            const Mask before = inside;
            inside ^= edges_[e].layers;
            const Look& under = LookOf(before);
            const Look& over = LookOf(inside);
            if (under.top >= 0 && over.top >= 0 && under.height != over.height) {
                const bool highBelow = under.height > over.height;
                const Span wall{e, e, highBelow ? before : inside, highBelow ? inside : before,
                                highBelow};
                Extend(walls_, openWalls_, nextWalls, wall, k);
            }
            if (inside && i + 1 < active_.size())
                Extend(pieces_, openPieces_, nextPieces, Span{e, active_[i + 1], inside}, k);
        }
        openPieces_ = std::move(nextPieces);
        openWalls_ = std::move(nextWalls);
    }

    // Where along each edge a piece or a wall starts or ends: the pieces and walls on either
    // side of the edge then all have vertices there.
    void CollectBreaks() {
        breaks_.assign(edges_.size(), {});
        for (const auto* runs : {&pieces_, &walls_})
            for (const Span& r : *runs)
                for (const int e : {r.lo, r.hi}) {
                    breaks_[e].push_back(r.first);
                    breaks_[e].push_back(r.last + 1);
                }
        for (auto& b : breaks_) {
            std::sort(b.begin(), b.end());
            b.erase(std::unique(b.begin(), b.end()), b.end());
        }
    }

    P At(int edge, std::size_t bound) const { return {xs_[bound], edges_[edge].ZAt(xs_[bound])}; }

    // The points of the edge strictly between two slab bounds where it breaks, in that order.
    std::vector<P> Chain(int edge, std::size_t from, std::size_t to) const {
        std::vector<P> chain;
        const auto& b = breaks_[edge];
        if (from < to) {
            for (std::size_t bound : b)
                if (bound > from && bound < to) chain.push_back(At(edge, bound));
        } else {
            for (auto it = b.rbegin(); it != b.rend(); ++it)
                if (*it<from&& * it> to) chain.push_back(At(edge, *it));
        }
        return chain;
    }

    // A piece: its ends along the slab bounds carry every vertex of the pieces beyond them, its
    // sides along its edges every break of those edges.
    void Piece(const Span& r) {
        const std::size_t b0 = r.first, b1 = r.last + 1;
        std::vector<P> ring;
        auto end = [&](std::size_t bound, int from, int to) {
            const double x = xs_[bound];
            const double zFrom = edges_[from].ZAt(x), zTo = edges_[to].ZAt(x);
            const auto& zs = bounds_[bound];
            ring.push_back({x, zFrom});
            if (zFrom < zTo) {
                for (double z : zs)
                    if (z > zFrom && z < zTo) ring.push_back({x, z});
            } else {
                for (auto it = zs.rbegin(); it != zs.rend(); ++it)
                    if (*it<zFrom&& * it> zTo) ring.push_back({x, *it});
            }
            if (zTo != zFrom) ring.push_back({x, zTo});
        };
        end(b0, r.hi, r.lo);
        for (const P& p : Chain(r.lo, b0, b1))
            ring.push_back(p);
        end(b1, r.lo, r.hi);
        for (const P& p : Chain(r.hi, b1, b0))
            ring.push_back(p);
        const Look& look = LookOf(r.mask);
        std::vector<glm::vec3> corners;
        for (const P& p : ring)
            corners.push_back(World(p, look.height));
        const glm::vec3 up{0.0f, 1.0f, 0.0f};
        Fan(corners, up, up, look.color);
    }

    // A wall's bands: the higher layer's skirt as far as it reaches, then what lies under it.
    void Wall(const Span& r) {
        const Look& h = LookOf(r.mask);
        const Look& l = LookOf(r.low);
        const P p = At(r.lo, r.first), q = At(r.lo, r.last + 1);
        const P d = q - p;
        const P outward = r.highBelow ? P{-d.y, d.x} : P{d.y, -d.x};
        const glm::vec2 o = sweep_.Out(outward);
        const glm::vec3 out = glm::normalize(glm::vec3(o.x, 0.0f, o.y));
        const glm::vec3 up{0.0f, 1.0f, 0.0f};
        const Mask ending = edges_[r.lo].layers;
        if (!(ending & (Mask{1} << h.top))) {  // cannot be: the top layer ends at a step
            AddBand(r, h.height, l.height, up, out, h.color);
            return;
        }
        const GroundLayer& layer = layers_[h.top];
        const Mask under = r.mask & ~(Mask{1} << h.top);
        const float skirtEnd = std::max(h.height - std::max(layer.thickness, 0.0f), l.height);
        const glm::vec3 skirt =
            under && layer.color.a < 1.0f
                ? glm::mix(LookOf(under).color, glm::vec3(layer.color), layer.color.a)
                : glm::vec3(layer.color);
        AddBand(r, h.height, skirtEnd, out, out, skirt);
        if (under) AddBand(r, skirtEnd, l.height, up, out, LookOf(under).color);
    }

    void AddBand(const Span& r, float top, float bottom, glm::vec3 normal, glm::vec3 out,
                 glm::vec3 color) {
        if (top <= bottom) return;
        bands_.push_back({r.lo, r.first, r.last + 1, top, bottom, normal, out, color});
        for (const std::size_t bound : {r.first, r.last + 1}) {
            const P end = At(r.lo, bound);
            auto& heights = heights_[{end.x, end.y}];
            heights.push_back(top);
            heights.push_back(bottom);
        }
    }

    // Each band as a polygon: along the edge it carries the edge's breaks, at its upright ends
    // every height where another band meeting it there starts or ends.
    void Bands() {
        for (auto& [point, heights] : heights_) {
            std::sort(heights.begin(), heights.end());
            heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
        }
        for (const BandPiece& b : bands_) {
            const P p = At(b.edge, b.from), q = At(b.edge, b.to);
            std::vector<glm::vec3> ring{World(p, b.top)};
            for (const P& c : Chain(b.edge, b.from, b.to))
                ring.push_back(World(c, b.top));
            ring.push_back(World(q, b.top));
            const auto& atQ = heights_[{q.x, q.y}];
            for (auto it = atQ.rbegin(); it != atQ.rend(); ++it)
                if (*it<b.top&& * it> b.bottom) ring.push_back(World(q, *it));
            ring.push_back(World(q, b.bottom));
            for (const P& c : Chain(b.edge, b.to, b.from))
                ring.push_back(World(c, b.bottom));
            ring.push_back(World(p, b.bottom));
            for (float h : heights_[{p.x, p.y}])
                if (h > b.bottom && h < b.top) ring.push_back(World(p, h));
            Fan(ring, b.normal, b.out, b.color);
        }
    }

    // A convex polygon as triangles round its centre: every side stays a triangle's edge.
    void Fan(const std::vector<glm::vec3>& ring, glm::vec3 normal, glm::vec3 facing,
             glm::vec3 color) {
        // From a corner whose neighbours turn clearly away from it, the fan needs no vertex of
        // its own and no triangle of it is a sliver (the sides that carry extra points lie
        // across from it); failing one, from the centre.
        const std::size_t n = ring.size();
        auto turns = [&](std::size_t a, std::size_t b, std::size_t c) {
            const glm::vec3 u = ring[b % n] - ring[a % n], v = ring[c % n] - ring[a % n];
            return glm::length(glm::cross(u, v)) > 1e-3f * glm::length(u) * glm::length(v);
        };
        for (std::size_t k = 0; k < n && n >= 3; ++k) {
            if (!turns(k, k + 1, k + 2) || !turns(k, k + n - 2, k + n - 1)) continue;
            const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
            for (const glm::vec3& p : ring)
                Vertex(p, normal, color);
            for (std::size_t i = 1; i + 1 < n; ++i)
                Triangle(first + static_cast<std::uint32_t>(k),
                         first + static_cast<std::uint32_t>((k + i) % n),
                         first + static_cast<std::uint32_t>((k + i + 1) % n), facing);
            return;
        }
        glm::dvec3 sum(0.0);
        for (const glm::vec3& p : ring)
            sum += glm::dvec3(p);
        const std::uint32_t middle =
            Vertex(glm::vec3(sum / static_cast<double>(ring.size())), normal, color);
        const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
        for (const glm::vec3& p : ring)
            Vertex(p, normal, color);
        const auto count = static_cast<std::uint32_t>(ring.size());
        for (std::uint32_t i = 0; i < count; ++i)
            Triangle(middle, first + i, first + (i + 1) % count, facing);
    }

    std::span<const GroundLayer> layers_;
    Sweep sweep_;
    std::vector<Edge> edges_;
    std::vector<double> xs_;
    std::vector<std::vector<double>> bounds_;
    std::vector<int> active_;
    std::unordered_map<Mask, Look> looks_;
    std::vector<Span> pieces_, walls_;
    std::map<std::pair<int, int>, std::size_t> openPieces_, openWalls_;  // reaching this slab
    std::vector<std::vector<std::size_t>> breaks_;                       // per edge: bounds
    struct BandPiece {
        int edge;
        std::size_t from, to;  // slab bounds
        float top, bottom;
        glm::vec3 normal, out, color;
    };
    std::vector<BandPiece> bands_;
    std::map<std::pair<double, double>, std::vector<float>> heights_;  // where bands end
    MeshData mesh_;
};

}  // namespace

MeshData mergeGroundLayers(std::span<const GroundLayer> layers) {
    return Merger(layers).Run();
}

}  // namespace engine

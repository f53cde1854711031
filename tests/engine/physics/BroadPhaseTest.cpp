/*
 * Checks the physics world's contact events against a brute-force answer. A seeded random crowd of
 * colliders is placed in a scene, each pair is tested directly to get the expected contacts, and
 * the world is then stepped and its event log parsed back into pairs. After a random nudge the
 * same is done for the contacts that ended and began. Object names carry the creation index, which
 * is what lets both sides write a pair in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "PhysicsTestScene.h"

using namespace physics_test;

namespace {

// The two lists run in parallel: colliders[i] sits on objects[i]. The pointers do not own
// anything, so a crowd must not outlive the scene it was made in.
struct Crowd {
    std::vector<GameObject*> objects;
    std::vector<Collider*> colliders;
};

// A few hundred colliders of every kind, around the origin (negative cells included), some
// small, some spanning many cells, a few huge; triggers and bodies mixed in.
Crowd MakeCrowd(PhysicsTestScene& t, std::mt19937& rng) {
    // The layout drawn from one seed can differ between standard libraries, so the tests compare
    // with a computed set and not with fixed numbers.
    std::uniform_real_distribution<float> pos(-30.0f, 30.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Crowd crowd;
    for (int i = 0; i < 300; ++i) {
        GameObject& o =
            t.Object("o" + std::to_string(i), Vec3(pos(rng), pos(rng) * 0.1f, pos(rng)));
        o.transform().SetLocalEulerAngles(Vec3(0, unit(rng) * 360, unit(rng) * 30));
        // Every 50th object is 40 across, six in all; other multiples of 7 are 6, and the rest lie
        // between 0.3 and 1.8. Index 0 matches both rules and takes the larger size.
        const float size = i % 50 == 0 ? 40.0f : (i % 7 == 0 ? 6.0f : 0.3f + unit(rng) * 1.5f);
        Collider* c = nullptr;
        switch (i % 3) {
            case 0:
                c = &o.AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(c)->radius = size * 0.5f;
                break;
            case 1:
                c = &o.AddComponent<BoxCollider>();
                static_cast<BoxCollider*>(c)->size = Vec3(size, 1.0f, size * 0.7f);
                break;
            default:
                c = &o.AddComponent<CapsuleCollider>();
                static_cast<CapsuleCollider*>(c)->height = size;
                static_cast<CapsuleCollider*>(c)->direction = 0;
                break;
        }
        c->isTrigger = unit(rng) < 0.25f;
        if (unit(rng) < 0.2f) o.AddComponent<Rigidbody>();
        o.AddComponent<Recorder>(t.log);
        crowd.objects.push_back(&o);
        crowd.colliders.push_back(c);
    }
    return crowd;
}

using Pairs = std::set<std::pair<std::string, std::string>>;

// Every pair that should be in contact, by testing all of them.
Pairs Expected(const Crowd& crowd) {
    // Shapes are worked out once per collider, since the loops below visit 300 * 299 / 2 = 44850
    // pairs.
    std::vector<Shape> shapes;
    for (const Collider* c : crowd.colliders)
        shapes.push_back(c->worldShape());
    Pairs out;
    for (std::size_t i = 0; i < crowd.colliders.size(); ++i)
        for (std::size_t j = i + 1; j < crowd.colliders.size(); ++j) {
            const Collider& a = *crowd.colliders[i];
            const Collider& b = *crowd.colliders[j];
            const bool body = a.attachedRigidbody() || b.attachedRigidbody();
            // Two solid colliders without a body between them report no contact even when they
            // overlap, so they are not expected.
            if (!a.isTrigger && !b.isTrigger && !body) continue;
            // Since i < j, the object created earlier comes first in the pair.
            if (Overlaps(shapes[i], shapes[j]))
                out.insert({a.gameObject().name(), b.gameObject().name()});
        }
    return out;
}

// Pairs named by the enter or exit lines of the log ("x.enter(y)", "x.hit(y)", ...); each pair
// is heard from both sides.
Pairs Heard(const Lines& log, const std::set<std::string>& events) {
    Pairs out;
    for (const std::string& line : log) {
        const auto dot = line.find('.');
        const auto open = line.find('(');
        // In "o12.enter(o7)" the event is the text between the dot and the bracket, "enter"; self
        // is "o12" and other is "o7".
        if (!events.count(line.substr(dot + 1, open - dot - 1))) continue;
        std::string self = line.substr(0, dot);
        std::string other = line.substr(open + 1, line.size() - open - 2);
        const int n = std::stoi(self.substr(1));
        const int m = std::stoi(other.substr(1));
        // Ordering goes by number, as in the expected set. Compared as text, "o12" would come
        // before "o7" and the sets would not match.
        out.insert(n < m ? std::pair{self, other} : std::pair{other, self});
    }
    return out;
}

// Counts lines, not pairs, and so exposes repeated events that the set returned by Heard would
// swallow.
std::size_t Count(const Lines& log, const std::string& event) {
    return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.find("." + event + "(") != std::string::npos;
    });
}

}  // namespace

TEST(BroadPhase, FindsExactlyTheContactsOfTestingEveryPair) {
    // The cell size may change the cost of the search but not its result, so both runs face the
    // same checks.
    for (float cellSize : {0.5f, 4.0f}) {
        SCOPED_TRACE(testing::Message() << "cell size " << cellSize);
        PhysicsTestScene t(cellSize);
        std::mt19937 rng(11);
        const Crowd crowd = MakeCrowd(t, rng);

        Pairs before = Expected(crowd);
        // Guards against a crowd so sparse that the comparisons would prove little.
        ASSERT_GT(before.size(), 50u);
        Lines log = t.Step();
        EXPECT_EQ(Heard(log, {"enter", "hit"}), before);
        EXPECT_EQ(Count(log, "enter") + Count(log, "hit"), 2 * before.size()) << "each pair once";
        EXPECT_EQ(t.world.contactCount(), before.size());

        // Everything moves a little: exits and enters follow the change of the expected set.
        std::uniform_real_distribution<float> nudge(-2.0f, 2.0f);
        for (GameObject* o : crowd.objects)
            o->transform().SetLocalPosition(o->transform().localPosition() +
                                            Vec3(nudge(rng), 0, nudge(rng)));
        const Pairs after = Expected(crowd);
        Pairs left;
        Pairs came;
        // std::set keeps its pairs sorted, as set_difference requires. A pair touching both before
        // and after lands in neither result, so it must cause no enter or exit line.
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::inserter(left, left.end()));
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::inserter(came, came.end()));
        ASSERT_FALSE(left.empty());
        ASSERT_FALSE(came.empty());
        log = t.Step();
        EXPECT_EQ(Heard(log, {"exit", "part"}), left);
        EXPECT_EQ(Heard(log, {"enter", "hit"}), came);
    }
}

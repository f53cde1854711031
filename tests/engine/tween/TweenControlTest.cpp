/*
 * Steps tweens through a test world and checks how they are completed, killed, rewound, looped and
 * queried, either through a handle or by target. Between runs the tests look at transforms,
 * journals written by callbacks and the number of active tweens. The callbacks refer to locals of
 * the test, so these must outlive each tween that may still call them. One test changes the tween
 * list from inside its own callbacks, where order and re-entry matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TweenWorld.h"

using namespace engine;
using tween_test::TweenWorld;

namespace {

// An empty component that serves as a tween target separate from the object it sits on.
class Panel : public Component {};

struct Journal {
    std::vector<std::string> lines;
    // The returned closure has its own copy of the line but only a pointer to this Journal, which
    // must therefore neither move nor die while a tween holds the callback.
    std::function<void()> Note(std::string line) {
        return [this, line] { lines.push_back(line); };
    }
};

}  // namespace

TEST(TweenControl, CallbacksRunInCompletionThenCreationOrderUpdateBeforeComplete) {
    TweenWorld w;
    Journal j;
    GameObject& a = w.Make("a");
    GameObject& b = w.Make("b");
    GameObject& c = w.Make("c");
    w.tweens.Move(a, {1, 0, 0}, 1.0f).OnComplete(j.Note("a done"));
    w.tweens.Move(b, {1, 0, 0}, 0.5f).OnComplete(j.Note("b done"));
    int cUpdates = 0;
    w.tweens.Move(c, {1, 0, 0}, 1.0f)
        .OnUpdate([&] {
            ++cUpdates;
            if (c.transform().position().x == 1.0f) j.lines.push_back("c at end");
        })
        .OnComplete(j.Note("c done"));
    // The move of c lasts one second and gets 8 updates, so a frame is 1/8 second; the second half
    // of this run adds none. The moves of a and c end in the same frame, and a goes first because
    // it was created first.
    w.Run(2.0f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"b done", "a done", "c at end", "c done"}));
    EXPECT_EQ(cUpdates, 8) << "one update per frame moved, the last included";
}

TEST(TweenControl, KillCompleteAndQueriesByTarget) {
    TweenWorld w;
    Journal j;
    GameObject& a = w.Make("a");
    GameObject& b = w.Make("b");
    Panel& panel = b.AddComponent<Panel>();
    float fill = 0.0f;
    w.tweens.Move(a, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(j.Note("a move"));
    w.tweens.Scale(a, 2.0f, 1.0f).OnComplete(j.Note("a scale"));
    w.tweens.Move(b, {8, 0, 0}, 1.0f).OnComplete(j.Note("b move"));
    w.tweens
        .Float(
            Ref<Object>(panel), [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1.0f)
        .OnComplete(j.Note("panel fill"));
    w.Run(0.5f);

    // The tweens were made on the object, yet its transform finds both the move and the scale.
    EXPECT_EQ(w.tweens.Kill(a.transform()), 2);
    EXPECT_FALSE(w.tweens.IsTweening(a));
    EXPECT_TRUE(w.tweens.IsTweening(b)) << "the object and its component are separate targets";
    EXPECT_EQ(w.tweens.Complete(panel), 1);
    EXPECT_EQ(fill, 1.0f);
    // With true, the tween is finished before it is dropped: b lands on 8 and its callback runs.
    // The plain Kill of a did neither.
    EXPECT_EQ(w.tweens.Kill(b, true), 1);
    EXPECT_EQ(b.transform().position(), Vec3(8, 0, 0));
    // Nothing is left on a, and an empty reference matches no tween, so both calls return 0.
    EXPECT_EQ(w.tweens.Kill(a), 0);
    EXPECT_EQ(w.tweens.Kill(Ref<Object>()), 0);

    const Vec3 stoppedAt = a.transform().position();
    w.Run(1.0f);
    EXPECT_EQ(a.transform().position(), stoppedAt) << "killed tweens leave the value where it is";
    // Half of a one-second linear move to 8 gives 4.
    EXPECT_FLOAT_EQ(stoppedAt.x, 4.0f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"panel fill", "b move"}));
    EXPECT_EQ(w.tweens.activeCount(), 0u);
}

TEST(TweenControl, KillAndCompleteFromInsideCallbacksAreSafe) {
    TweenWorld w;
    Journal j;
    GameObject& a = w.Make("a");
    GameObject& b = w.Make("b");
    GameObject& c = w.Make("c");
    GameObject& self = w.Make("self");

    // Finishes first; reaches into tweens later in the list, and piles up new ones so the
    // list grows while it is being walked.
    w.tweens.Move(a, {1, 0, 0}, 0.25f).OnComplete([&] {
        j.lines.push_back("a done");
        w.tweens.Kill(b);
        w.tweens.Complete(c);
        for (int i = 0; i < 100; ++i)
            w.tweens.Move(a, {2, 0, 0}, 1.0f);
    });
    w.tweens.Move(b, {1, 0, 0}, 1.0f).OnComplete(j.Note("b done"));
    w.tweens.Move(c, {3, 0, 0}, 1.0f).OnComplete([&] {
        j.lines.push_back("c done");
        w.tweens.Complete(c);  // itself, already finishing
        w.tweens.Scale(c, 2.0f, 1.0f).OnComplete(j.Note("c scale done"));
    });
    // Kills itself in its first update: no completion, no further updates.
    int selfUpdates = 0;
    w.tweens.Move(self, {1, 0, 0}, 1.0f)
        .OnUpdate([&] {
            ++selfUpdates;
            w.tweens.Kill(self, false);
        })
        .OnComplete(j.Note("self done"));

    w.Run(0.25f);
    // A single "c done" shows that completing c from within its own completion does not run the
    // callback a second time.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a done", "c done"}));
    EXPECT_EQ(c.transform().position(), Vec3(3, 0, 0));
    EXPECT_EQ(c.transform().localScale(), Vec3(1.0f)) << "a tween made in a callback waits";
    // These are the 100 new moves of a and the scale of c. The four original tweens have all been
    // finished or killed.
    EXPECT_EQ(w.tweens.activeCount(), 101u);
    // One second is the full duration of the tweens made in the callbacks, so a reaches 2 and the
    // scale of c completes.
    w.Run(1.0f);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(j.lines.back(), "c scale done");
    EXPECT_EQ(a.transform().position(), Vec3(2, 0, 0));
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "b done"), 0);
}

TEST(TweenControl, RewindRestoresTheStartAndTheDelayThenPlayRunsAgain) {
    TweenWorld w;
    GameObject& a = w.Make("a", {1, 1, 1});
    int completions = 0;
    Tween move =
        w.tweens.Move(a, {9, 1, 1}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
            ++completions;
        });
    // The delay takes 0.5 of this second, and the other half moves a halfway from 1 to 9, which is
    // 5.
    w.Run(1.0f);
    EXPECT_FLOAT_EQ(a.transform().position().x, 5.0f);

    EXPECT_EQ(w.tweens.Rewind(a), 1);
    EXPECT_EQ(a.transform().position(), Vec3(1, 1, 1));
    EXPECT_FALSE(w.tweens.IsTweening(a));
    // A rewound tween is paused but not removed, so its handle stays active although IsTweening is
    // false.
    EXPECT_TRUE(move.IsActive());
    w.Run(1.0f);
    EXPECT_EQ(a.transform().position(), Vec3(1, 1, 1)) << "paused after a rewind";

    EXPECT_EQ(w.tweens.Play(a), 1);
    w.Run(0.5f);
    EXPECT_EQ(a.transform().position(), Vec3(1, 1, 1)) << "the delay is waited out again";
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(a.transform().position().x, 5.0f);
    // The time since Play is now 1.5, the delay of 0.5 plus the full second of movement.
    w.Run(0.5f);
    EXPECT_EQ(a.transform().position(), Vec3(9, 1, 1));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(w.tweens.Rewind(a), 0) << "a completed tween is gone";
}

TEST(TweenControl, RewindOfChainedTweensGoesBackToTheFirstStart) {
    TweenWorld w;
    GameObject& a = w.Make("a", {1, 0, 0});
    w.tweens.Move(a, {5, 0, 0}, 0.5f);
    w.tweens.Move(a, {5, 5, 0}, 1.0f).SetDelay(0.5f);
    // The first move ends at 0.5 and leaves the list. The second starts then and reads (5, 0, 0),
    // which is where the rewind takes it.
    w.Run(1.0f);
    EXPECT_EQ(w.tweens.Rewind(a), 1) << "the first one has completed";
    EXPECT_EQ(a.transform().position(), Vec3(5, 0, 0));

    GameObject& b = w.Make("b", {1, 0, 0});
    Tween first = w.tweens.Move(b, {5, 0, 0}, 1.0f).SetLoops(-1);
    w.tweens.Move(b, {5, 5, 0}, 1.0f).SetDelay(0.5f);
    w.Run(1.0f);
    // The endless loop keeps the first tween alive, so both are rewound. The second started from a
    // point along the first one's way, so the first one's start must be the last to be applied for
    // b to return to (1, 0, 0).
    EXPECT_EQ(w.tweens.Rewind(b), 2);
    EXPECT_EQ(b.transform().position(), Vec3(1, 0, 0));
    first.Kill();
}

TEST(TweenControl, ADestroyedTargetDropsItsTweensWithoutCallbacks) {
    TweenWorld w;
    Journal j;
    GameObject& parent = w.Make("parent");
    GameObject& child = w.Make("child", {}, &parent);
    Panel& panel = w.Make("holder").AddComponent<Panel>();
    float fill = 0.0f;
    w.tweens.Move(child, {1, 0, 0}, 1.0f).OnUpdate(j.Note("child update"));
    w.tweens.Scale(parent, 2.0f, 1.0f).SetDelay(0.5f).OnComplete(j.Note("parent done"));
    w.tweens
        .Float(
            Ref<Object>(panel), [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1.0f)
        .OnComplete(j.Note("fill done"));
    // A tween without a target neither reports completion nor stays in the list.
    w.tweens.Move(TweenTarget(nullptr), {1, 0, 0}, 1.0f).OnComplete(j.Note("nothing done"));
    w.scene.Step(TweenWorld::kDt);
    // Drops what the first frame may have noted, so that a line found later must come from after
    // the destruction.
    j.lines.clear();

    // The child goes with its parent, which covers a tween in motion on the child and one still in
    // its delay on the parent. The next call destroys just a component, the target of the fill.
    w.scene.Destroy(parent);
    w.scene.Destroy(panel);
    w.Run(2.0f);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_EQ(w.tweens.activeCount(), 0u);
    EXPECT_LT(fill, 1.0f);
}

TEST(TweenControl, LoopsReplayFromTheStartAndCompleteOnceAtTheEnd) {
    TweenWorld w;
    GameObject& a = w.Make("a");
    GameObject& b = w.Make("b");
    int completions = 0;
    w.tweens.Move(a, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
        ++completions;
    });
    Tween forever = w.tweens.Move(b, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    // Two full loops and half of the third put a at 2 of 4. Finished loops do not count as
    // completions; only the end of the last one does.
    w.Run(2.5f);
    EXPECT_FLOAT_EQ(a.transform().position().x, 2.0f);
    EXPECT_EQ(completions, 0);
    w.Run(0.5f);
    EXPECT_EQ(a.transform().position(), Vec3(4, 0, 0));
    EXPECT_EQ(completions, 1);

    // By now b has run for 3 + 10.25 = 13.25 seconds, and a quarter of a loop to 4 is 1.
    w.Run(10.25f);
    EXPECT_FLOAT_EQ(b.transform().position().x, 1.0f);
    EXPECT_TRUE(forever.IsPlaying());
    // An endless tween can still be completed: it jumps to the end value of its loop and is gone.
    forever.Complete();
    EXPECT_EQ(b.transform().position(), Vec3(4, 0, 0));
    EXPECT_FALSE(forever.IsActive());
}

TEST(TweenControl, HandlesOutliveTheirTweenAndTheirManager) {
    // Declared outside the inner scope so that the handle outlives both its tween and the world
    // that ran it.
    Tween kept;
    {
        TweenWorld w;
        GameObject& a = w.Make("a");
        kept = w.tweens.Move(a, {1, 0, 0}, 0.25f);
        w.Run(0.5f);
        EXPECT_FALSE(kept.IsActive());
        // The tween has ended, so the callback must not be stored; otherwise one of the completing
        // calls below could run it and fail the test.
        kept.SetDelay(1.0f).OnComplete([] { FAIL() << "a finished tween takes no callbacks"; });
        kept.Complete();
    }
    // The world no longer exists here, so the handle itself has to notice that there is nothing
    // left to act on.
    kept.Kill(true);
    kept.Rewind();
    EXPECT_FALSE(kept.IsPlaying());
    EXPECT_FALSE(Tween().IsActive());
}

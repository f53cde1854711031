/*
 * Creates tweens, advances them and controls them by target. The factory methods put a track into
 * a record through Add. On each update Advance steps the records: Step waits out the delay,
 * captures the start, applies the track and hands over to Finish at the end. Kill and completion
 * only mark a record Finished and leave the erasing to Advance, so a record stays valid while its
 * own callback kills or completes it.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/EulerTrack.h"
#include "engine/tween/JumpTrack.h"
#include "engine/tween/PunchTrack.h"
#include "engine/tween/ShakeTrack.h"
#include "engine/tween/ValueTrack.h"
#include "engine/tween/VectorTrack.h"

namespace engine {

TweenManager::TweenManager() : life_(std::make_shared<detail::Life>()) {}

TweenManager::~TweenManager() {
    // Handles share this flag and check it before they touch the manager.
    life_->alive = false;
}

// ---- building -------------------------------------------------------------------------------

Tween TweenManager::Add(Ref<Object> target, bool targeted, std::unique_ptr<TweenTrack> track,
                        float duration) {
    auto r = std::make_unique<Record>();
    r->id = ++lastId_;
    r->target = std::move(target);
    // Kept apart from the target because a null pointer alone is ambiguous: Resolve runs an
    // untargeted tween without an object, but ends a targeted one whose object is gone.
    r->targeted = targeted;
    r->track = std::move(track);
    r->duration = duration;
    // Has to go at the back, as Find does a binary search by id.
    tweens_.push_back(std::move(r));
    return Tween(*this, life_, lastId_);
}

Tween TweenManager::AddTransform(const TweenTarget& target, std::unique_ptr<TweenTrack> track,
                                 float duration) {
    // An empty target still makes a tween (dropped on its first step) so the handle is usable.
    return Add(Ref<Object>(target.object), true, std::move(track), duration);
}

Tween TweenManager::Move(TweenTarget target, const Vec3& to, float duration) {
    return AddTransform(target, std::make_unique<VectorTrack>(TransformChannel::Position, to),
                        duration);
}

Tween TweenManager::LocalMove(TweenTarget target, const Vec3& to, float duration) {
    return AddTransform(target, std::make_unique<VectorTrack>(TransformChannel::LocalPosition, to),
                        duration);
}

Tween TweenManager::Jump(TweenTarget target, const Vec3& to, float power, int count, float duration,
                         bool snapping) {
    const JumpTrack::Shape shape{to, power, count, snapping};
    return AddTransform(target, std::make_unique<JumpTrack>(TransformChannel::Position, shape),
                        duration);
}

Tween TweenManager::LocalJump(TweenTarget target, const Vec3& to, float power, int count,
                              float duration, bool snapping) {
    const JumpTrack::Shape shape{to, power, count, snapping};
    return AddTransform(target, std::make_unique<JumpTrack>(TransformChannel::LocalPosition, shape),
                        duration);
}

Tween TweenManager::RotateEuler(TweenTarget target, const Vec3& degrees, float duration) {
    return AddTransform(target, std::make_unique<EulerTrack>(true, degrees), duration);
}

Tween TweenManager::LocalRotateEuler(TweenTarget target, const Vec3& degrees, float duration) {
    return AddTransform(target, std::make_unique<EulerTrack>(false, degrees), duration);
}

Tween TweenManager::Scale(TweenTarget target, const Vec3& to, float duration) {
    return AddTransform(target, std::make_unique<VectorTrack>(TransformChannel::LocalScale, to),
                        duration);
}

Tween TweenManager::Scale(TweenTarget target, float to, float duration) {
    return Scale(std::move(target), Vec3(to), duration);
}

Tween TweenManager::PunchScale(TweenTarget target, const Vec3& punch, float duration, int vibrato,
                               float elasticity) {
    // Fixed when the tween is made: vibrato 10 over 0.5 seconds gives 5 half-waves.
    const int swings = OscillationCount(duration, vibrato);
    return AddTransform(
        target, std::make_unique<PunchTrack>(OffsetChannel::LocalScale, punch, swings, elasticity),
        duration);
}

namespace {
std::unique_ptr<TweenTrack> MakeShake(const TweenTarget& target, OffsetChannel channel,
                                      const ShakePath::Params& params) {
    ShakePath path;
    // The path is drawn at creation and not at the first step, so random numbers are used in the
    // order the shakes are made, and every loop replays the same path. Without a target there is
    // no scene to draw from; the empty path does no harm, since Resolve ends the tween before it
    // is applied.
    if (target.object) path = ShakePath::Draw(target.object->scene().random(), params);
    return std::make_unique<ShakeTrack>(channel, std::move(path));
}
}  // namespace

Tween TweenManager::ShakePosition(TweenTarget target, float duration, const Vec3& strength,
                                  int vibrato, float randomness, bool fadeOut) {
    const ShakePath::Params params{duration, strength, vibrato, randomness, fadeOut};
    return AddTransform(target, MakeShake(target, OffsetChannel::LocalPosition, params), duration);
}

Tween TweenManager::ShakePosition(TweenTarget target, float duration, float strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return ShakePosition(std::move(target), duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween TweenManager::ShakeRotation(TweenTarget target, float duration, const Vec3& strength,
                                  int vibrato, float randomness, bool fadeOut) {
    const ShakePath::Params params{duration, strength, vibrato, randomness, fadeOut};
    return AddTransform(target, MakeShake(target, OffsetChannel::LocalRotation, params), duration);
}

Tween TweenManager::ShakeRotation(TweenTarget target, float duration, float strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return ShakeRotation(std::move(target), duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween TweenManager::ShakeScale(TweenTarget target, float duration, const Vec3& strength,
                               int vibrato, float randomness, bool fadeOut) {
    const ShakePath::Params params{duration, strength, vibrato, randomness, fadeOut};
    return AddTransform(target, MakeShake(target, OffsetChannel::LocalScale, params), duration);
}

Tween TweenManager::ShakeScale(TweenTarget target, float duration, float strength, int vibrato,
                               float randomness, bool fadeOut) {
    return ShakeScale(std::move(target), duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween TweenManager::Float(float from, float to, float duration, FloatSetter setter) {
    // Untargeted: calls by target skip this tween, and no object's destruction ends it.
    return Add(Ref<Object>(), false,
               std::make_unique<ValueTrack<float>>(nullptr, from, to, std::move(setter)), duration);
}

Tween TweenManager::Float(Ref<Object> target, FloatGetter getter, FloatSetter setter, float to,
                          float duration) {
    // The target decides when the tween is dropped and which calls by target reach it.
    return Add(std::move(target), true,
               std::make_unique<ValueTrack<float>>(std::move(getter), 0.0f, to, std::move(setter)),
               duration);
}

Tween TweenManager::Float4(Ref<Object> target, Float4Getter getter, Float4Setter setter,
                           const Vec4& to, float duration) {
    return Add(
        std::move(target), true,
        std::make_unique<ValueTrack<Vec4>>(std::move(getter), Vec4(0.0f), to, std::move(setter)),
        duration);
}

// ---- running --------------------------------------------------------------------------------

void TweenManager::AfterUpdate(Scene&, float deltaTime) {
    Advance(deltaTime);
}

void TweenManager::Advance(float deltaTime) {
    // A zero or negative step moves nothing, but the sweep below still frees records killed since
    // the last pass.
    if (deltaTime > 0.0f) {
        // Tweens made by callbacks during this pass join from the next one. Records stay put
        // (they are held by pointer) and are only freed below, so callbacks may do anything.
        const std::size_t count = tweens_.size();
        for (std::size_t i = 0; i < count; ++i)
            Step(*tweens_[i], deltaTime);
    }
    std::erase_if(tweens_,
                  [](const std::unique_ptr<Record>& r) { return r->state == State::Finished; });
}

// On false the record has just been finished silently, with no end value and no callbacks. True
// with a null target means the tween is untargeted.
bool TweenManager::Resolve(Record& r, Object*& target) {
    target = nullptr;
    if (!r.targeted) return true;
    Object* o = r.target.get();
    // An object waiting for destruction counts as gone already.
    if (!o || o->destroyRequested()) {
        r.state = State::Finished;
        return false;
    }
    target = o;
    return true;
}

void TweenManager::Step(Record& r, float deltaTime) {
    if (r.state != State::Playing) return;
    Object* target = nullptr;
    if (!Resolve(r, target)) return;
    r.elapsed += deltaTime;
    // Elapsed time includes the delay, and what goes beyond it is not lost: delay 0.5 and a first
    // step of 0.6 start the run at 0.1.
    if (r.elapsed < r.delay) return;
    if (!r.started) {
        // Captured after the delay and not at creation, so a delayed tween starts from where
        // earlier ones have left the object.
        r.track->Capture(target);
        r.started = true;
    }
    const float run = r.elapsed - r.delay;
    const int plays = std::max(r.loops, 1);
    // Duration 2 with 3 loops finishes once run reaches 6; negative loops never meet that test. A
    // duration of zero finishes at once, even with endless loops, which also keeps the division
    // below from dividing by zero.
    if (r.duration <= 0.0f || (r.loops >= 0 && run >= r.duration * static_cast<float>(plays))) {
        Finish(r, target);
        return;
    }
    // Run 5 with duration 2 leaves 1, so t is 0.5 in the third play. Each play starts again from
    // the same captured values.
    const float t = std::fmod(run, r.duration) / r.duration;
    // Tracks get both progresses: a jump eases its travel but times its hops by the linear one,
    // and offsets use the linear one alone.
    r.track->Apply(target, Evaluate(r.ease, t), t);
    FireUpdate(r);
}

void TweenManager::FireUpdate(Record& r) {
    if (!r.onUpdate) return;
    // Held aside while it runs, so the callback may replace it.
    auto callback = std::move(r.onUpdate);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly for the
    // test after the call. While it is empty, a callback that completes its own tween does not
    // re-enter itself.
    r.onUpdate = nullptr;
    callback();
    if (!r.onUpdate) r.onUpdate = std::move(callback);
}

void TweenManager::Finish(Record& r, Object* target) {
    // Finished first: a callback that kills or completes this target must not come back here.
    r.state = State::Finished;
    // The end value is written before either callback, so both see the target in its final place.
    r.track->ApplyEnd(target);
    FireUpdate(r);
    if (r.onComplete) {
        // Taken out of the record first, so whatever it captured is released when this block ends
        // and not at the next sweep.
        auto callback = std::move(r.onComplete);
        r.onComplete = nullptr;
        callback();
    }
}

// Skips the remaining delay and loops, and works on paused and endless tweens as well.
void TweenManager::CompleteRecord(Record& r) {
    if (r.state == State::Finished) return;
    Object* target = nullptr;
    if (!Resolve(r, target)) return;
    if (!r.started) {
        // Needed even though the tween ends right away: an offset track ends by writing its
        // captured start, which would otherwise still hold the default.
        r.track->Capture(target);
        r.started = true;
    }
    Finish(r, target);
}

void TweenManager::RewindRecord(Record& r) {
    if (r.state == State::Finished) return;
    Object* target = nullptr;
    if (!Resolve(r, target)) return;
    // Before a capture the track has not touched the target, so there is nothing to restore.
    if (r.started) r.track->ApplyStart(target);
    // After Play the delay runs again and the start is captured anew.
    r.started = false;
    r.elapsed = 0.0f;
    r.state = State::Paused;
}

// ---- by target ------------------------------------------------------------------------------

template <class Action>
int TweenManager::ForTarget(const Object* key, Action action, bool newestFirst) {
    // A null key would otherwise match targeted records whose own pointer is null.
    if (!key) return 0;
    // Index loops over the tweens present now: callbacks may add more.
    const std::size_t count = tweens_.size();
    int touched = 0;
    for (std::size_t n = 0; n < count; ++n) {
        Record& r = *tweens_[newestFirst ? count - 1 - n : n];
        // Checked for each record as its turn comes, since a callback run by an earlier action may
        // have finished this one.
        if (r.state == State::Finished || !r.targeted || r.target.get() != key) continue;
        // Counted before the action, so a record that Resolve then drops is included in the
        // result.
        ++touched;
        action(r);
    }
    return touched;
}

int TweenManager::Kill(const Ref<Object>& target, bool complete) {
    if (complete) return Complete(target);
    // Just marks the records: the target keeps its current values and onComplete is not called.
    return ForTarget(target.get(), [](Record& r) { r.state = State::Finished; });
}

int TweenManager::Complete(const Ref<Object>& target) {
    return ForTarget(target.get(), [this](Record& r) { CompleteRecord(r); });
}

// If one tween moved x from 0 to 5 and a later one from 5 to 9, the later one writes 5 first and
// the earlier one then writes 0.
int TweenManager::Rewind(const Ref<Object>& target) {
    // Newest first, so that of tweens chained on one target the first one's start wins.
    return ForTarget(
        target.get(), [this](Record& r) { RewindRecord(r); }, true);
}

int TweenManager::Play(const Ref<Object>& target) {
    return ForTarget(target.get(), [](Record& r) {
        if (r.state == State::Paused) r.state = State::Playing;
    });
}

// A tween still in its delay counts, as its state is Playing; a paused one does not.
bool TweenManager::IsTweening(const Ref<Object>& target) const {
    const Object* key = target.get();
    if (!key) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [key](const std::unique_ptr<Record>& r) {
        return r->state == State::Playing && r->targeted && r->target.get() == key;
    });
}

// The Transform overloads use the owning game object as the key, so they reach every tween
// targeted at that object, whichever value it drives.
int TweenManager::Kill(const Transform& target, bool complete) {
    return Kill(Ref<Object>(target.gameObject()), complete);
}
int TweenManager::Complete(const Transform& target) {
    return Complete(Ref<Object>(target.gameObject()));
}
int TweenManager::Rewind(const Transform& target) {
    return Rewind(Ref<Object>(target.gameObject()));
}
int TweenManager::Play(const Transform& target) {
    return Play(Ref<Object>(target.gameObject()));
}
bool TweenManager::IsTweening(const Transform& target) const {
    return IsTweening(Ref<Object>(target.gameObject()));
}

// Paused tweens count; finished ones awaiting the sweep do not.
std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(),
        [](const std::unique_ptr<Record>& r) { return r->state != State::Finished; }));
}

TweenManager::Record* TweenManager::Find(std::uint64_t id) const {
    // Ids grow with every tween and removal keeps the order, so the list stays sorted by id.
    auto it = std::lower_bound(
        tweens_.begin(), tweens_.end(), id,
        [](const std::unique_ptr<Record>& r, std::uint64_t value) { return r->id < value; });
    // The search stops at the first id not below the wanted one, which is a different tween if the
    // wanted one was erased. The result may be a finished record; Tween::Live filters those out.
    return (it != tweens_.end() && (*it)->id == id) ? it->get() : nullptr;
}

}  // namespace engine

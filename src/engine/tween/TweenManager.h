#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class TweenTrack;

// The scene's one tween runner. Tweens advance on game time after Update (nothing moves at
// time scale 0), in the order they were made; a tween made by a tween callback first moves in
// the next frame. Start values are read when a tween starts running, after its
// delay, so tweens chained on one target compose. A tween whose target is destroyed is dropped
// without callbacks. Tweens are addressed by target (a game object, its transform or any
// component) for kill, complete and rewind; all of these are safe from inside callbacks.
class TweenManager final : public SceneModule {
  public:
    using FloatGetter = std::function<float()>;
    using FloatSetter = std::function<void(float)>;
    using Float4Getter = std::function<Vec4()>;
    using Float4Setter = std::function<void(Vec4)>;

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // World and local position.
    Tween Move(TweenTarget target, const Vec3& to, float duration);
    Tween LocalMove(TweenTarget target, const Vec3& to, float duration);
    // `count` hops of height `power` on the way to `to`; lands exactly on `to`.
    Tween Jump(TweenTarget target, const Vec3& to, float power, int count, float duration,
               bool snapping = false);
    Tween LocalJump(TweenTarget target, const Vec3& to, float power, int count, float duration,
                    bool snapping = false);
    // To Euler angles in degrees, each angle the shortest way.
    Tween RotateEuler(TweenTarget target, const Vec3& degrees, float duration);
    Tween LocalRotateEuler(TweenTarget target, const Vec3& degrees, float duration);
    // Local scale.
    Tween Scale(TweenTarget target, const Vec3& to, float duration);
    Tween Scale(TweenTarget target, float to, float duration);

    // Punch and shakes end exactly on the values they started from and ignore the ease.
    // Vibrato is oscillations per second. Shake strength is per axis (position in units,
    // rotation in degrees, scale in scale units); randomness in degrees; the shake path is drawn
    // from the target's scene random when the shake is made.
    Tween PunchScale(TweenTarget target, const Vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    Tween ShakePosition(TweenTarget target, float duration, const Vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakePosition(TweenTarget target, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeRotation(TweenTarget target, float duration, const Vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeRotation(TweenTarget target, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeScale(TweenTarget target, float duration, const Vec3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeScale(TweenTarget target, float duration, float strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);

    // A free value from `from` to `to`, with no target: never dropped, not addressable.
    Tween Float(float from, float to, float duration, FloatSetter setter);
    // A value on a target (an image's fill, a light's radius...), starting from getter() when
    // it starts running; dropped with its target.
    Tween Float(Ref<Object> target, FloatGetter getter, FloatSetter setter, float to,
                float duration);
    // Four components at once (a colour), likewise.
    Tween Float4(Ref<Object> target, Float4Getter getter, Float4Setter setter, const Vec4& to,
                 float duration);

    // By target. Each returns how many tweens it touched.
    int Kill(const Ref<Object>& target, bool complete = false);
    int Kill(const Transform& target, bool complete = false);
    // Jumps to the end values and fires the callbacks.
    int Complete(const Ref<Object>& target);
    int Complete(const Transform& target);
    // Back to the start values and to the start of the delay, paused until Play.
    int Rewind(const Ref<Object>& target);
    int Rewind(const Transform& target);
    int Play(const Ref<Object>& target);
    int Play(const Transform& target);
    // A tween on the target is playing (waiting out its delay counts; paused does not).
    bool IsTweening(const Ref<Object>& target) const;
    bool IsTweening(const Transform& target) const;

    // Tweens not yet completed, killed or dropped.
    std::size_t activeCount() const;

    void AfterUpdate(Scene& scene, float deltaTime) override;
    void Advance(float deltaTime);

  private:
    friend class Tween;
    using Record = detail::TweenRecord;
    using State = Record::State;

    Tween Add(Ref<Object> target, bool targeted, std::unique_ptr<TweenTrack> track, float duration);
    Tween AddTransform(const TweenTarget& target, std::unique_ptr<TweenTrack> track,
                       float duration);
    Record* Find(std::uint64_t id) const;
    void Step(Record& r, float deltaTime);
    // Live target, or null when the tween has lost it (then it is dropped).
    bool Resolve(Record& r, Object*& target);
    void Finish(Record& r, Object* target);
    void CompleteRecord(Record& r);
    void RewindRecord(Record& r);
    void FireUpdate(Record& r);
    template <class Action>
    int ForTarget(const Object* key, Action action, bool newestFirst = false);

    std::vector<std::unique_ptr<Record>> tweens_;
    std::uint64_t lastId_ = 0;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine

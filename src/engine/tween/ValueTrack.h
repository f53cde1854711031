#pragma once

#include <functional>
#include <utility>

#include "engine/tween/TweenTrack.h"

namespace engine {

// A free value (float, colour, fill amount...) written through a setter. With a getter the
// start is read when the tween starts; without one it is the given `from`.
template <class T>
class ValueTrack final : public TweenTrack {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTrack(Getter getter, T from, T to, Setter setter)
        : getter_(std::move(getter)), from_(from), to_(to), setter_(std::move(setter)) {}

    void Capture(Object*) override {
        if (getter_) from_ = getter_();
    }
    void Apply(Object*, float eased, float) override { Set(from_ + (to_ - from_) * eased); }
    void ApplyEnd(Object*) override { Set(to_); }
    void ApplyStart(Object*) override { Set(from_); }

  private:
    void Set(const T& value) {
        if (setter_) setter_(value);
    }

    Getter getter_;
    T from_;
    T to_;
    Setter setter_;
};

}  // namespace engine

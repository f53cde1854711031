#pragma once

#include <string>

namespace engine {

// Implemented by a component that takes the clip events of the Animator on its own object; the
// component derives from Component and from this. Each event goes to every active and enabled
// listener of the object in component order; a listener answers whether `method` is one of its
// own ("Strike", "Swing", "Impact"...), so an event nobody takes can be reported.
class AnimationEventListener {
  public:
    virtual ~AnimationEventListener() = default;

    virtual bool OnAnimationEvent(const std::string& method) = 0;
};

}  // namespace engine

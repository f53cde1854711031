#include "engine/input/Input.h"

namespace engine {

void Input::Queue(InputEvent event) {
    queued_.push_back(std::move(event));
}

void Input::BeginFrame(Scene&) {
    wentDown_ = false;
    wentUp_ = false;
    keysDown_.clear();
    // A press and a release queued for the same frame both count: a quick tap is a tap. A press
    // after this frame's release waits for the next frame, or the frame would read as a press
    // and a release and the new press would be lost.
    while (!queued_.empty()) {
        if (wentUp_ && std::holds_alternative<PointerDown>(queued_.front())) break;
        Apply(queued_.front());
        queued_.pop_front();
    }
}

void Input::Apply(const InputEvent& event) {
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, PointerDown>) {
                position_ = e.position;
                if (!held_) wentDown_ = true;
                held_ = true;
            } else if constexpr (std::is_same_v<T, PointerMove>) {
                position_ = e.position;
            } else if constexpr (std::is_same_v<T, PointerUp>) {
                position_ = e.position;
                if (held_) wentUp_ = true;
                held_ = false;
            } else {
                keysDown_.insert(e.key);
            }
        },
        event);
}

}  // namespace engine

/*
 * Sorts each SDL event by type and adds what it means to the caller's WindowEvents, which is never
 * cleared here, so one object can gather a whole poll. Window, key and mouse events count only
 * when they carry windowId_. Pointer positions from mouse and touch both end up in drawable pixels
 * with y growing upwards. Focus and minimise events also update the two flags behind paused(),
 * which last from one call to the next.
 */
#include "engine/platform/EventTranslator.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_touch.h>

namespace engine {

// Scales event units to drawable pixels and turns y upwards. With an 800x600 window on a 1600x1200
// drawable, (10, 0) gives (20, 1198), and the bottom row, y = 599, gives 0. Both window dimensions
// must be nonzero, since the scale divides by them.
glm::vec2 EventTranslator::fromWindow(int x, int y, const WindowMetrics& m) const {
    const glm::vec2 scale = glm::vec2(m.drawableSize) / glm::vec2(m.windowSize);
    return {static_cast<float>(x) * scale.x, static_cast<float>(m.windowSize.y - 1 - y) * scale.y};
}

void EventTranslator::windowEvent(const SDL_WindowEvent& e, const WindowMetrics& metrics,
                                  WindowEvents& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.resized = true;
            out.drawableSize = metrics.drawableSize;
            break;
        // The two pause flags are kept apart because either event can come without the other: a
        // window restored before it regains focus stays paused until FOCUS_GAINED.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focusLost = true;
            unfocused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focusGained = true;
            unfocused_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.minimized = true;
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            out.restored = true;
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            out.quitRequested = true;
            break;
        default:
            break;
    }
}

void EventTranslator::translate(const SDL_Event& event, const WindowMetrics& metrics,
                                WindowEvents& out) {
    using Kind = PointerEvent::Kind;
    using Source = PointerEvent::Source;
    switch (event.type) {
        case SDL_QUIT:
            out.quitRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.enteringBackground = true;
            break;
        case SDL_APP_TERMINATING:
            out.terminating = true;
            out.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == windowId_) windowEvent(event.window, metrics, out);
            break;
        case SDL_KEYDOWN:
            // A held key sends further KEYDOWN events with a nonzero repeat; only the first press
            // is reported.
            if (event.key.windowID == windowId_ && event.key.repeat == 0) {
                out.keysDown.emplace_back(SDL_GetKeyName(event.key.keysym.sym));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive again as finger events; drop SDL's mouse copies of them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.windowID != windowId_) {
                break;
            }
            out.pointer.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                                   Source::Mouse, event.button.button, 0,
                                   fromWindow(event.button.x, event.button.y, metrics)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || event.motion.windowID != windowId_) {
                break;
            }
            out.pointer.push_back({Kind::Move, Source::Mouse, 0, 0,
                                   fromWindow(event.motion.x, event.motion.y, metrics)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Kind kind = event.type == SDL_FINGERDOWN ? Kind::Down
                              : event.type == SDL_FINGERUP ? Kind::Up
                                                           : Kind::Move;
            // Finger coordinates are fractions of the window, top down.
            const glm::vec2 size(metrics.drawableSize);
            // Fractions need only the drawable size: y = 0.25 on a 1200-pixel height gives 900.
            out.pointer.push_back({kind,
                                   Source::Touch,
                                   0,
                                   event.tfinger.fingerId,
                                   {event.tfinger.x * size.x, (1.0f - event.tfinger.y) * size.y}});
            break;
        }
        default:
            break;
    }
}

}  // namespace engine

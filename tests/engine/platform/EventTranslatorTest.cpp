/*
 * Feeds hand-built SDL events to an EventTranslator and checks the WindowEvents that come out,
 * with no window opened. The small builders fill in just the fields a test needs, and translateAll
 * runs a batch into one result. What happened in a batch is read from that result, while the
 * paused state lives in the translator and carries over from one batch to the next.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/platform/EventTranslator.h"

using namespace engine;

namespace {

// The id the translators are built with. Events that carry another window id are expected to be
// ignored.
constexpr std::uint32_t kWindow = 3;

SDL_Event windowEvent(SDL_WindowEventID id, std::uint32_t window = kWindow) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// Coordinates are in window points from the top left, as SDL reports them. `which` names the
// mouse; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = kWindow;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, not in points like the mouse,
// so the two need different scaling. The window id stays zero, and the tests still expect these
// events to be reported.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = kWindow;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    return e;
}

// Starts from an empty result on each call, so flags from an earlier batch cannot leak into a
// later check. The default metrics have equal point and pixel sizes, so the scale is 1.
WindowEvents translateAll(EventTranslator& t, const std::vector<SDL_Event>& events,
                          WindowMetrics m = {{540, 960}, {540, 960}}) {
    WindowEvents out;
    for (const SDL_Event& e : events)
        t.translate(e, m, out);
    return out;
}

}  // namespace

TEST(EventTranslator, PausesWhileMinimisedOrUnfocusedAndResumesWhenBothEnd) {
    EventTranslator t(kWindow);
    EXPECT_FALSE(t.paused());
    struct Step {
        SDL_WindowEventID event;
        bool paused;
    };
    // The order matters: focus is lost first and the window minimised on top, so regaining focus
    // ends just one of the two reasons and the pause holds until the restore. The last two rows
    // show that minimising alone also pauses.
    const std::vector<Step> steps = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true},   {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true},  // still minimised
        {SDL_WINDOWEVENT_RESTORED, false},    {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_RESTORED, false},
    };
    for (const Step& s : steps) {
        const WindowEvents out = translateAll(t, {windowEvent(s.event)});
        EXPECT_EQ(t.paused(), s.paused) << "after window event " << s.event;
        EXPECT_EQ(out.focusLost, s.event == SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_EQ(out.minimized, s.event == SDL_WINDOWEVENT_MINIMIZED);
        EXPECT_EQ(out.restored, s.event == SDL_WINDOWEVENT_RESTORED);
    }
    // Another window's events are not ours.
    translateAll(t, {windowEvent(SDL_WINDOWEVENT_MINIMIZED, kWindow + 1)});
    EXPECT_FALSE(t.paused());
}

TEST(EventTranslator, PointerPositionsAreDrawablePixelsFromTheBottomLeft) {
    EventTranslator t(kWindow);
    // A high-DPI window: 540x960 points over 1080x1920 pixels.
    const WindowMetrics hiDpi{{540, 960}, {1080, 1920}};
    // The scale is 2 and the y axis is flipped. A mouse row counts from 0 to 959, so y = 0 gives
    // (959 - 0) * 2 = 1918 and y = 959 gives 0. A touch fraction is flipped before scaling: 0.25
    // gives (1 - 0.25) * 1920 = 1440.
    const WindowEvents out = translateAll(
        t,
        {mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), mouseButton(SDL_MOUSEBUTTONUP, 100, 959),
         mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID),  // SDL's copy of a touch
         finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7), finger(SDL_FINGERMOTION, 0.25f, 1.0f, 7),
         finger(SDL_FINGERUP, 0.0f, 0.5f, 7)},
        hiDpi);
    using K = PointerEvent::Kind;
    using S = PointerEvent::Source;
    struct Expected {
        K kind;
        S source;
        glm::vec2 position;
    };
    const std::vector<Expected> expected = {
        {K::Down, S::Mouse, {0, 1918}},   {K::Up, S::Mouse, {200, 0}},
        {K::Down, S::Touch, {540, 1440}}, {K::Move, S::Touch, {270, 0}},
        {K::Up, S::Touch, {0, 960}},
    };
    // Six events go in and five come out, as SDL's mouse copy of a touch is dropped; otherwise one
    // tap would count twice. The assert also keeps the loop below within bounds.
    ASSERT_EQ(out.pointer.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.pointer[i].kind, expected[i].kind);
        EXPECT_EQ(out.pointer[i].source, expected[i].source);
        EXPECT_EQ(out.pointer[i].position, expected[i].position);
    }
    EXPECT_EQ(out.pointer[0].button, SDL_BUTTON_LEFT);
    // Index 2 is the finger's down event, after the two from the mouse.
    EXPECT_EQ(out.pointer[2].finger, 7);
}

TEST(EventTranslator, QuitResizeAndKeysAreReported) {
    EventTranslator t(kWindow);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The size event built here carries no dimensions of its own, so the expected 1200x1600 can
    // only come from the metrics, and from their pixel size rather than their points.
    const WindowEvents out = translateAll(t,
                                          {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), key(SDLK_q),
                                           key(SDLK_q, 1), key(SDLK_F11), key(SDLK_ESCAPE), quit},
                                          {{600, 800}, {1200, 1600}});
    EXPECT_TRUE(out.quitRequested);
    EXPECT_TRUE(out.resized);
    EXPECT_EQ(out.drawableSize, glm::ivec2(1200, 1600));
    // A held key repeats in SDL; it counts as one key down.
    EXPECT_EQ(out.keysDown, (std::vector<std::string>{"Q", "F11", "Escape"}));

    // Closing the window asks to quit just as SDL_QUIT does. The resize of the batch before must
    // not show up again.
    const WindowEvents close = translateAll(t, {windowEvent(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_TRUE(close.quitRequested);
    EXPECT_FALSE(close.resized);
}

// These events concern the whole application and name no window, so they must pass without a
// matching id. Entering the background is not a request to quit, but termination sets both its own
// flag and the quit flag.
TEST(EventTranslator, TheSystemsBackgroundAndTerminationAreReported) {
    EventTranslator t(kWindow);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    const WindowEvents away = translateAll(t, {background});
    EXPECT_TRUE(away.enteringBackground);
    EXPECT_FALSE(away.terminating);
    EXPECT_FALSE(away.quitRequested);

    SDL_Event end{};
    end.type = SDL_APP_TERMINATING;
    const WindowEvents ending = translateAll(t, {end});
    EXPECT_TRUE(ending.terminating);
    EXPECT_TRUE(ending.quitRequested) << "the system ends the app: it quits as a player quits";
    EXPECT_FALSE(ending.enteringBackground);
}

/*
 * Opens real windows on SDL's offscreen driver and renders real text, so the window, its GL
 * context, the event queue and the font code are tested without a display. The window tests read
 * state back through the live context or push events into SDL's queue for pollEvents to collect.
 * The font tests need no window: they inspect the pixels of rendered images and the messages of
 * the errors thrown.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/Font.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

// The driver must be chosen before the Window is built, as SDL reads the variable when its video
// part starts. A WindowError is recorded as a failure and turned into null, so callers have to
// assert the pointer before using it.
std::unique_ptr<Window> openOffscreen(const WindowOptions& options) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
        return std::make_unique<Window>(options);
    } catch (const WindowError& e) {
        ADD_FAILURE() << e.what();
        return nullptr;
    }
}

void push(SDL_Event e) {
    // SDL copies the event into its queue and returns 1 when it was added, 0 when a filter dropped
    // it. A failed assert leaves only this helper; the calling test runs on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace

TEST(Window, OpensPortraitWithAnEs3ContextOrTheRequestedSize) {
    {
        // The inner scope closes the first window before the second one opens.
        const auto window = openOffscreen({});
        ASSERT_TRUE(window);
        EXPECT_EQ(window->drawableSize(), glm::ivec2(540, 960));
        const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that accepts any 3.x version.
        EXPECT_EQ(version.rfind("OpenGL ES 3.", 0), 0u) << version;
        EXPECT_FALSE(window->paused());
    }
    const auto sized = openOffscreen({.size = {320, 200}});
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->drawableSize(), glm::ivec2(320, 200));
}

// A frame long enough to draw that it is still drawing when its swap returns, unless the swap
// waits for it: clears of all but one pixel's row and column, which the driver cannot drop.
GLsync DrawLongFrame(const Window& window) {
    const glm::ivec2 size = window.drawableSize();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, size.x - 1, size.y - 1);
    for (int i = 0; i < 400; ++i) {
        glClearColor(static_cast<float>(i % 2), 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    // The fence is signalled once the GPU has finished the clears queued before it. The caller
    // owns it and must delete it while the context still exists.
    return glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Asks for the state without waiting, so a false result means that the GPU is still at work at
// this moment.
bool Signalled(GLsync sync) {
    GLint status = GL_UNSIGNALED;
    glGetSynciv(sync, GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
}

TEST(Window, AnOffscreenSwapReturnsOnceTheFrameBeforeIsDrawn) {
    const auto window = openOffscreen({});
    ASSERT_TRUE(window);
    // Nothing presents an offscreen frame: without the wait, queued frames pile up unbounded.
    const GLsync first = DrawLongFrame(*window);
    // The first swap has no earlier frame to wait for. The second must not return before the first
    // frame is drawn, and the third not before the second, so at most one finished swap is still
    // being drawn.
    window->swap();
    const GLsync second = DrawLongFrame(*window);
    window->swap();
    EXPECT_TRUE(Signalled(first));
    window->swap();
    EXPECT_TRUE(Signalled(second));
    glDeleteSync(first);
    glDeleteSync(second);
}

TEST(Window, PollTurnsQueuedEventsIntoTheFrameAndF11TogglesFullscreen) {
    const auto window = openOffscreen({});
    ASSERT_TRUE(window);
    // Without this, events from opening the window could mix with the pushed ones and upset the
    // exact checks on keys and focus.
    window->pollEvents();  // whatever the driver queued on opening

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = window->id();
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.windowID = window->id();
    f11.key.keysym.sym = SDLK_F11;
    push(f11);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    const WindowEvents events = window->pollEvents();
    EXPECT_TRUE(events.focusLost);
    EXPECT_TRUE(window->paused());
    EXPECT_TRUE(events.quitRequested);
    EXPECT_EQ(events.keysDown, std::vector<std::string>{"F11"});
    EXPECT_TRUE(window->fullscreen());
    // The same key event again, as a new press and not a repeat, has to switch fullscreen back
    // off.
    push(f11);
    window->pollEvents();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_TRUE(window->pollEvents().pointer.empty());  // the queue was drained
}

TEST(Font, RendersWhiteTextWithCoverageInAlpha) {
    const Font font(32);
    const Image text = font.render("Lightkeep 42");
    // measure must agree with the size of the rendered image, so that a layout can be worked out
    // before drawing.
    EXPECT_EQ(glm::ivec2(text.width, text.height), font.measure("Lightkeep 42"));
    EXPECT_GT(text.width, text.height * 3);
    ASSERT_EQ(text.rgba.size(), static_cast<std::size_t>(text.width) * text.height * 4);
    int opaque = 0;
    int clear = 0;
    for (std::size_t i = 0; i < text.rgba.size(); i += 4) {
        // Only fully opaque pixels are checked for white; the colour of partly covered edge pixels
        // is left open.
        if (text.rgba[i + 3] == 255) {
            ++opaque;
            EXPECT_EQ(text.rgba[i], 255);
            EXPECT_EQ(text.rgba[i + 1], 255);
            EXPECT_EQ(text.rgba[i + 2], 255);
        }
        clear += text.rgba[i + 3] == 0;
    }
    EXPECT_GT(opaque, 50);
    EXPECT_GT(clear, opaque);  // glyphs, not a filled box
    // Empty text gives no columns but keeps the height of a line, so stacked lines do not
    // collapse.
    const Image empty = font.render("");
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, font.lineHeight());
}

TEST(Font, InklessTextAtAnySizeIsAnImageNotAFault) {
    // A small window draws texts at a pixel or two; a glyph may then have no width at all.
    for (const int size : {1, 2, 32}) {
        const Font font(size);
        for (const char* text : {" ", "  ", "i", "Wood 0/10"}) {
            SCOPED_TRACE(std::to_string(size) + " '" + text + "'");
            const Image image = font.render(text);
            // The buffer must match the reported size even when the width is zero, since code that
            // reads the pixels relies on width * height * 4 bytes.
            EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4);
        }
    }
}

TEST(Font, MissingFileNamesThePath) {
    try {
        Font font(20, "/nonexistent/fonts/Missing.ttf");
        FAIL() << "no error";
    } catch (const FontError& e) {
        EXPECT_STREQ(e.what(), "font file not found: /nonexistent/fonts/Missing.ttf");
    }
}

TEST(Font, AFileThatIsNoFontNamesThePath) {
    // The process id keeps test runs at the same time from sharing the file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("lightkeep-not-a-font-" + std::to_string(::getpid()) + ".ttf");
    // The temporary stream closes at the end of this statement, so the text is on disk before Font
    // opens the file.
    std::ofstream(path) << "not a font at all";
    try {
        Font font(20, path.string());
        // Unlike FAIL, this does not return from the test, so the file below is still removed.
        ADD_FAILURE() << "no error";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    std::filesystem::remove(path);
}

TEST(Font, AnotherSizeOpenedFromAFontDrawsAsTheFileOpenedAtThatSize) {
    std::unique_ptr<Font> small;
    {
        const Font large(40);
        // The new font is opened from the large one, not from a path, and outlives it. It must
        // keep the font data alive itself, or the rendering below would read freed memory.
        small = std::make_unique<Font>(20, large);
    }  // the first one is gone: the bytes it read must not be
    const Font direct(20);
    EXPECT_EQ(small->lineHeight(), direct.lineHeight());
    const Image shared = small->render("Wood 0/10");
    const Image own = direct.render("Wood 0/10");
    EXPECT_EQ(glm::ivec2(shared.width, shared.height), glm::ivec2(own.width, own.height));
    EXPECT_TRUE(shared.rgba == own.rgba);
}

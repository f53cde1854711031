/*
 * Opens an SDL window with an OpenGL ES 3.0 context, feeds its events through the EventTranslator
 * and presents frames. Construction goes from attributes to window to context, and a failure of
 * either of the last two throws WindowError with SDL's message. Under SDL's offscreen driver, swap
 * paces the program with a GPU fence held in drawing_, which finish and the destructor also
 * release.
 */
#include "engine/platform/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GL drivers are unloaded when SDL lets go of the context, and the leak checker then cannot see
// what they still reference and reports it as lost. Keeping every loaded library resident
// until exit keeps those reports about our own code.
void keepLoadedLibraries() {
    // NOLOAD only finds libraries that are already loaded, and NODELETE pins them. The main
    // program is listed with an empty name and is skipped; returning 0 continues the walk.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void keepLoadedLibraries() {}
#endif

[[noreturn]] void fail(const std::string& what) {
    throw WindowError(what + ": " + SDL_GetError());
}

}  // namespace

Window::VideoSubsystem::VideoSubsystem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
}

Window::VideoSubsystem::~VideoSubsystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::WindowDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}

void Window::ContextDeleter::operator()(void* context) const {
    SDL_GL_DeleteContext(context);
}

Window::Window(const WindowOptions& options) {
    // SDL applies these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags));
    if (!window_) fail("cannot open a window");
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) fail("cannot create an OpenGL ES 3.0 context");
    // Has to follow context creation, which is what brings the GL driver's libraries in.
    keepLoadedLibraries();
    if (options.vsync) SDL_GL_SetSwapInterval(1);  // not every driver can; then we run unsynced
    translator_ = EventTranslator(SDL_GetWindowID(window_.get()));
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

Window::~Window() {
    // The body runs before the members are destroyed, so the context the fence belongs to still
    // exists.
    if (drawing_ != nullptr) glDeleteSync(drawing_);
}

WindowMetrics Window::metrics() const {
    return {windowSize(), drawableSize()};
}

WindowEvents Window::pollEvents() {
    WindowEvents out;
    WindowMetrics m = metrics();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Pointer events later in the same queue are then scaled by the new size, while those
            // before it used the old one.
            m = metrics();
        }
        translator_.translate(event, m, out);
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
            event.key.keysym.sym == SDLK_F11) {
            setFullscreen(!fullscreen());
        }
    }
    // Filled in on every poll, resized or not.
    out.drawableSize = m.drawableSize;
    return out;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_.get());
    if (!offscreen_) return;
    // Each swap waits for the fence of the swap before it, not its own: the third waits for the
    // second's frame, so the GPU can work on one frame while the next is prepared. The first has
    // nothing to wait for.
    GLsync shown = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (drawing_ != nullptr) {
        constexpr GLuint64 kSecond = 1'000'000'000;
        GLenum waited = GL_TIMEOUT_EXPIRED;
        // A timeout only means another second of waiting. The flush bit makes sure the fence has
        // been sent to the GPU, without which the wait might never end.
        while (waited == GL_TIMEOUT_EXPIRED)
            waited = glClientWaitSync(drawing_, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
        // With the fence unusable, waiting for all GL work keeps the same guarantee.
        if (waited == GL_WAIT_FAILED) glFinish();
        glDeleteSync(drawing_);
    }
    drawing_ = shown;
}

void Window::finish() {
    glFinish();
    if (drawing_ != nullptr) glDeleteSync(drawing_);
    // Cleared so that neither the next swap nor the destructor uses the deleted fence.
    drawing_ = nullptr;
}

bool Window::fullscreen() const {
    // The desktop flag includes the bit of plain fullscreen, so either mode counts.
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::setFullscreen(bool on) {
    return SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_.get(), &size.x, &size.y);
    return size;
}

glm::ivec2 Window::windowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window_.get(), &size.x, &size.y);
    return size;
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_.get());
}

}  // namespace engine

/*
 * Opens a window together with its GL context and refuses the pair unless the driver delivers the
 * kind and version asked for. Each failure on the way fills the error text and returns null, and
 * the half-built object's destructor releases what exists so far. After opening, the class keeps
 * track of full screen, which pump_window_events toggles from the keyboard state.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace platform::sdl {

namespace {
const char* kNoDisplayHint =
    "Run the game under a virtual display (xvfb-run -s '-screen 0 1080x1920x24' <command>) or set "
    "SDL_VIDEODRIVER=offscreen; headless commands such as 'sim' need no display at all.";
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("No display could be opened (SDL: ") + SDL_GetError() + "). " + kNoDisplayHint;
        return nullptr;
    }
    // A phone's GL is ES 3.0; the desktop's is 3.3 core. The renderer uses only what both have.
    const int wantMajor = 3, wantMinor = o.gles ? 0 : 3;
    const std::string api = o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3";
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, wantMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, wantMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // From here on the object answers for the video subsystem started above: any early return
    // destroys it, and its destructor shuts that down again.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->mWindow = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->mWindow) {
        error = std::string("The game window could not be created (SDL: ") + SDL_GetError() + "). " + kNoDisplayHint;
        return nullptr;
    }
    w->mContext = SDL_GL_CreateContext(w->mWindow);
    if (!w->mContext) {
        error = api + " is not available on this display (SDL: " + SDL_GetError() + "). " + kNoDisplayHint;
        return nullptr;
    }
    // The epoxy and glGetString queries below ask the current context, so it must be current
    // first.
    SDL_GL_MakeCurrent(w->mWindow, w->mContext);
    // A driver may hand out another kind of context than asked for; the shaders' header must match.
    const bool gotEs = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    // Epoxy gives the version as ten times the major plus the minor: 3.3 is 33, so a 4.6 context
    // (46) passes and a 3.2 one (32) does not. ES needs at least 30.
    if (gotEs != o.gles || version < wantMajor * 10 + wantMinor) {
        error = "The display offers " + std::string(gotEs ? "OpenGL ES " : "OpenGL ") + std::to_string(version / 10) + "." +
                std::to_string(version % 10) + " but the game asked for " + api + ". " + kNoDisplayHint;
        return nullptr;
    }
    w->mGles = gotEs;
    engine::log::info("display: ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Adaptive vsync first, plain vsync next; without either the frame limiter of the loop applies.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    w->mFullscreen = o.fullscreen;
    return w;
}

// Also runs for a window that open gave up on, hence the null checks. The context goes before its
// window, and the subsystem last.
SdlWindow::~SdlWindow() {
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return {w, h};
}

void SdlWindow::swap() { SDL_GL_SwapWindow(mWindow); }

void SdlWindow::set_fullscreen(bool on) {
    // The flag follows only a successful switch, so the next toggle starts from the real state.
    if (SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) mFullscreen = on;
}

bool SdlWindow::pump_window_events() {
    SDL_PumpEvents();
    SDL_Event ev;
    bool running = true;
    // Only window-level events are taken; pointer and key events stay queued for the input code.
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) running = false;
    // Resizes are taken off the queue here as well; drawable_size asks SDL afresh and needs no
    // event.
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
    }
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // The keys are read as state and not as events, so their events stay in the queue.
    bool down = keys[SDL_SCANCODE_F11] || ((keys[SDL_SCANCODE_LALT] || keys[SDL_SCANCODE_RALT]) && keys[SDL_SCANCODE_RETURN]);
    // Only the change from up to down toggles; holding F11 over many calls switches once.
    if (down && !mFullscreenKeyDown) set_fullscreen(!mFullscreen);
    mFullscreenKeyDown = down;
    return running;
}

}  // namespace platform::sdl

#pragma once
// The desktop window: portrait like a phone held upright, resizable, with an OpenGL 3.3 core
// context, or on request the OpenGL ES 3.0 context a phone has (the renderer's shaders are shared).
#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace platform::sdl {

struct WindowOptions {
    std::string title = "Portal Legions";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests and screenshot runs need no visible window
    bool gles = false;    // OpenGL ES 3.0 in place of desktop OpenGL 3.3 core
};

class SdlWindow {
public:
    // Nullptr with `error` set when there is no display or no usable OpenGL; the message says what
    // to do instead (run under Xvfb, or SDL_VIDEODRIVER=offscreen).
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return mWindow; }
    // Pixels of the drawable area (differs from the window size on high-density screens).
    glm::ivec2 drawable_size() const;
    void swap();
    void set_fullscreen(bool on);
    bool fullscreen() const { return mFullscreen; }
    // True when the context is OpenGL ES (the shaders then take the ES header).
    bool gles() const { return mGles; }
    // Handles quit, window resizes and the full-screen key (F11, or Alt+Enter); false once the
    // player closed the window. Other events are left in SDL's queue for the input backend.
    bool pump_window_events();

private:
    SdlWindow() = default;
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mFullscreen = false;
    bool mGles = false;
    bool mFullscreenKeyDown = false;
};

}  // namespace platform::sdl

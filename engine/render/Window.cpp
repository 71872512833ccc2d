#include "engine/render/Window.h"

#include "engine/base/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Application.h"
#include "engine/scene/Runtime.h"

#include <SDL.h>

#if TARNWOOD_HAS_INPUT
#include "engine/input/InputFeed.h"
#include "engine/input/SdlInput.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

struct Window::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    bool gles = false;
    bool focused = true;
    bool paused = false;
    int sleepTimeout = SleepTimeout::SystemSetting;
    struct Listener
    {
        int id;
        EventListener fn;
    };
    std::vector<Listener> listeners;
    int nextId = 1;
};

namespace {
void* LoadSdl(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}
} // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window()
{
    if (impl_->context) {
        SDL_GL_DeleteContext(impl_->context);
    }
    if (impl_->window) {
        SDL_DestroyWindow(impl_->window);
    }
    // SDL's video and its GL library stay up until the process ends (see Create).
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error)
{
    if (options.headless) {
        // No display server: SDL draws into EGL pbuffers.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // A window nobody can see is no window: without a display SDL would fall back to drawing off-screen, after
    // its display servers' own complaints. A driver asked for by name is taken as it is.
    const char* askedDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool driverAsked = askedDriver != nullptr && askedDriver[0] != '\0';
#if defined(__linux__) && !defined(__ANDROID__)
    if (!options.headless && !driverAsked && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        error = "no display found";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !options.headless && !driverAsked && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display found";
        return nullptr;
    }
    // SDL's video and one more hold on its GL library than the windows' own stay until the process ends: a window
    // opened again reuses them, and the driver is never unloaded under its own allocations (which leak checkers
    // would then report).
    static const bool glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLibraryHeld;
    std::unique_ptr<Window> w(new Window());
    Impl& impl = *w->impl_;
    impl.headless = options.headless;

    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    SDL_Rect usable;
    if (!options.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar.
        float scale = std::min({1.0f, usable.w / static_cast<float>(width), usable.h * 0.92f / height});
        if (scale < 1.0f) {
            width = std::max(1, static_cast<int>(width * scale));
            height = std::max(1, static_cast<int>(height * scale));
        }
    }

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    auto tryContext = [&](bool gles) -> bool {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        impl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, flags);
        if (!impl.window) {
            return false;
        }
        impl.context = SDL_GL_CreateContext(impl.window);
        if (!impl.context) {
            SDL_DestroyWindow(impl.window);
            impl.window = nullptr;
            return false;
        }
        impl.gles = gles;
        return true;
    };
    if (!tryContext(false)) {
        std::string first = SDL_GetError();
        if (!tryContext(true)) {
            error = "no OpenGL 3.3 core or OpenGL ES 3.0 context: " + first + "; " + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    SDL_GL_MakeCurrent(impl.window, impl.context);
    // The main loop paces frames itself.
    SDL_GL_SetSwapInterval(0);

    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
        Screen::SetDpi(ddpi);
    }
    Screen::SetSize(w->DrawableWidth(), w->DrawableHeight());
    w->UpdateInputSize();
#if TARNWOOD_HAS_INPUT
    input::DetectSdlTouchSupport();
#endif
    Log::Info("Window " + std::to_string(w->DrawableWidth()) + " x " + std::to_string(w->DrawableHeight()) +
              (options.headless ? " (off-screen)" : "") + " on video driver " +
              (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?"));
    return w;
}

std::unique_ptr<RenderDevice> Window::CreateDevice(std::string& error)
{
    GlDeviceOptions options;
    options.gles = impl_->gles;
    options.present = [this] { SwapBuffers(); };
    auto device = CreateGlRenderDevice(&LoadSdl, options, error);
    if (device) {
        device->SetScreenSize(DrawableWidth(), DrawableHeight());
        Log::Info("Renderer: " + device->Description());
    }
    return device;
}

int Window::AddEventListener(EventListener listener)
{
    int id = impl_->nextId++;
    impl_->listeners.push_back({id, std::move(listener)});
    return id;
}

void Window::RemoveEventListener(int id)
{
    auto& l = impl_->listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const Impl::Listener& x) { return x.id == id; }), l.end());
}

void Window::HandleWindowEvent(const SDL_Event& event)
{
    Runtime* rt = Runtime::TryCurrent();
    auto setFocus = [&](bool focused) {
        if (impl_->focused != focused) {
            impl_->focused = focused;
            if (rt) {
                rt->SetApplicationFocused(focused);
            }
        }
    };
    auto setPaused = [&](bool paused) {
        if (impl_->paused != paused) {
            impl_->paused = paused;
            if (rt) {
                rt->SetApplicationPaused(paused);
            }
        }
    };
    switch (event.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Screen::SetSize(DrawableWidth(), DrawableHeight());
            UpdateInputSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!impl_->headless) {
                setPaused(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void Window::PumpEvents()
{
    int timeout = Screen::GetSleepTimeout();
    if (timeout != impl_->sleepTimeout) {
        impl_->sleepTimeout = timeout;
        if (timeout == SleepTimeout::NeverSleep) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleWindowEvent(event);
#if TARNWOOD_HAS_INPUT
        input::HandleSdlEvent(event);
#endif
        auto listeners = impl_->listeners;
        for (const auto& l : listeners) {
            l.fn(event);
        }
    }
}

void Window::UpdateInputSize()
{
#if TARNWOOD_HAS_INPUT
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    input::SetScreenSize(DrawableWidth(), DrawableHeight(), ww, wh);
#endif
}

void Window::SwapBuffers()
{
    SDL_GL_SwapWindow(impl_->window);
}

int Window::DrawableWidth() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return std::max(1, w);
}

int Window::DrawableHeight() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return std::max(1, h);
}

bool Window::IsHeadless() const
{
    return impl_->headless;
}
bool Window::IsGles() const
{
    return impl_->gles;
}
void Window::SetTextInputActive(bool active)
{
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void Window::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

} // namespace engine

/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into the
 * engine's window events. Create fills a Window step by step, and the destructor releases whatever
 * was reached. PollEvents shows each event to the raw handlers, then passes it to Translate and
 * replaces resize figures with the drawable size.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        Log::Error("Window: " + why);
        if (error) *error = std::move(why);
        return nullptr;
    };
    // Fails before a Window exists, so the destructor's SDL_QuitSubSystem does not run for a start
    // that did not succeed. From the next line on, each early return destroys the Window and so
    // undoes the earlier steps.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no video: ") + SDL_GetError());
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
    if (!w->window_) return fail(std::string("cannot create window: ") + SDL_GetError());
    w->id_ = SDL_GetWindowID(w->window_);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // epoxy reads the version from the current context, hence the call above. It returns major *
    // 10 + minor, so 33 stands for 3.3.
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 or later is needed");
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for, and the video subsystem last. Either
    // pointer may be null after a Create that stopped halfway.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<WindowEvent> Window::Translate(const SDL_Event& e, uint32_t windowId) {
    using T = WindowEvent::Type;
    // A quit event carries no window id, so it is handled before the filter on the id.
    if (e.type == SDL_QUIT) return WindowEvent{T::CloseRequested};
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != windowId) return std::nullopt;
    switch (e.window.event) {
        // SDL sends this for size changes made by the program as well as by the user. Its figures
        // are in window units, which can differ from pixels on a high-DPI display.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return WindowEvent{T::Resized, e.window.data1, e.window.data2};
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return WindowEvent{T::FocusLost};
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return WindowEvent{T::FocusGained};
        case SDL_WINDOWEVENT_MINIMIZED:
            return WindowEvent{T::Minimized};
        case SDL_WINDOWEVENT_RESTORED:
            return WindowEvent{T::Restored};
        case SDL_WINDOWEVENT_CLOSE:
            return WindowEvent{T::CloseRequested};
        default:
            return std::nullopt;
    }
}

std::vector<WindowEvent> Window::PollEvents() {
    std::vector<WindowEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A handler may add or remove handlers: walk a copy.
        const std::vector<RawEntry> chain = raw_;
        // The newest handler is asked first, and one that returns true keeps the event from the
        // older ones. The break leaves just this loop: the event is still translated below.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (it->handler(e)) break;
        }
        auto we = Translate(e, id_);
        if (!we) continue;
        // Closing the last window also posts a quit event: report the close once.
        if (we->type == WindowEvent::Type::CloseRequested && !out.empty() &&
            out.back().type == WindowEvent::Type::CloseRequested)
            continue;
        if (we->type == WindowEvent::Type::Resized) {
            // On a display with scale 2, an 800x600 window is reported as 1600x1200. The size is
            // the one at the time of polling, so several queued resizes may carry the same
            // figures.
            we->width = Width();
            we->height = Height();
        }
        out.push_back(*we);
    }
    return out;
}

int Window::AddRawEventHandler(RawEventHandler h) {
    // The counter just rises, so the token of a removed handler is not handed out again.
    const int token = nextRawToken_++;
    raw_.push_back({token, std::move(h)});
    return token;
}

void Window::RemoveRawEventHandler(int token) {
    // An unknown token changes nothing. A handler removed while an event is being handed round is
    // still in the copied chain and may get that one event, so what it uses must outlive the
    // round.
    std::erase_if(raw_, [token](const RawEntry& r) { return r.token == token; });
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine

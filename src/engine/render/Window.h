#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, portrait by
// default as on a phone. Headless runs make no window at all.
//
// PollEvents is the program's one SDL event pump: window events come back as a list
// (the frame loop turns them into pause, resume and quit), and every SDL event,
// window events included, is also handed to the chain of raw handlers: the input
// system, and above it whatever interface a program lays over the game (the level
// editor's). The handler added last sees an event first; one that answers true has
// taken it, and the handlers added before it do not see it. Window events still come
// back from PollEvents whatever the handlers answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowEvent {
    enum class Type { Resized, FocusLost, FocusGained, Minimized, Restored, CloseRequested };
    Type type;
    int width = 0, height = 0;  // Resized: the new drawable size in pixels
    bool operator==(const WindowEvent&) const = default;
};

struct WindowConfig {
    std::string title = "drivegame";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // for tests that only draw into render images
    bool vsync = true;
};

class Window {
public:
    // Null, with the reason in error, when there is no display or no GL 3.3 context.
    static std::unique_ptr<Window> Create(const WindowConfig& config, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::vector<WindowEvent> PollEvents();
    // True when the handler has taken the event.
    using RawEventHandler = std::function<bool(const SDL_Event&)>;
    // A token for RemoveRawEventHandler.
    int AddRawEventHandler(RawEventHandler h);
    void RemoveRawEventHandler(int token);

    // The window event an SDL event stands for, if any; events of other windows are ignored.
    static std::optional<WindowEvent> Translate(const SDL_Event& e, uint32_t windowId);

    // Drawable size in pixels (larger than the window size on a high-density screen).
    int Width() const;
    int Height() const;
    void Present();

    SDL_Window* Native() const { return window_; }
    void* GLContext() const { return context_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    uint32_t id_ = 0;
    struct RawEntry {
        int token;
        RawEventHandler handler;
    };
    std::vector<RawEntry> raw_;  // in the order added
    int nextRawToken_ = 1;
};

}  // namespace engine

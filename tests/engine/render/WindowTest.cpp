/*
 * Checks how SDL events become the engine's own window events. The first test calls
 * Window::Translate directly and needs no window; the other two open a hidden one, push events
 * into SDL's queue and read them back through PollEvents. On the way, PollEvents also shows each
 * event to the raw handlers, whose return value decides whether the handlers added earlier see it.
 * Both window tests empty the queue before adding handlers, so that events from creation are not
 * counted.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Window.h"

namespace engine {
namespace {

// The two data fields carry the new width and height for a size change; the other kinds used here
// leave them at zero.
SDL_Event WindowEventOf(uint8_t kind, uint32_t windowId, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = kind;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

TEST(WindowTest, TranslatesTheEventsThatPauseResumeAndQuit) {
    using T = WindowEvent::Type;
    struct Case {
        const char* name;
        SDL_Event event;
        std::optional<WindowEvent> expected;
    };
    // A quit event names no window, so it must count as a close request whatever id Translate is
    // given.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    const Case cases[] = {
        {"resize", WindowEventOf(SDL_WINDOWEVENT_SIZE_CHANGED, 7, 600, 800),
         WindowEvent{T::Resized, 600, 800}},
        {"focus lost", WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST, 7), WindowEvent{T::FocusLost}},
        {"focus gained", WindowEventOf(SDL_WINDOWEVENT_FOCUS_GAINED, 7), WindowEvent{T::FocusGained}},
        {"minimised", WindowEventOf(SDL_WINDOWEVENT_MINIMIZED, 7), WindowEvent{T::Minimized}},
        {"restored", WindowEventOf(SDL_WINDOWEVENT_RESTORED, 7), WindowEvent{T::Restored}},
        {"close", WindowEventOf(SDL_WINDOWEVENT_CLOSE, 7), WindowEvent{T::CloseRequested}},
        {"quit", quit, WindowEvent{T::CloseRequested}},
        {"another window", WindowEventOf(SDL_WINDOWEVENT_CLOSE, 8), std::nullopt},
        {"moved", WindowEventOf(SDL_WINDOWEVENT_MOVED, 7), std::nullopt},
        {"a key", key, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows are translated for window 7. The close sent to window 8 must therefore give
        // nothing, or closing one window would close another.
        EXPECT_EQ(Window::Translate(c.event, 7), c.expected);
    }
}

TEST(WindowTest, PollReportsOneCloseAndPassesEveryEventOn) {
    // Creating a window needs a display, so without one the test is skipped and not failed.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WindowConfig cfg;
    cfg.hidden = true;
    auto w = Window::Create(cfg);
    ASSERT_TRUE(w);
    EXPECT_GT(w->Width(), 0);
    w->PollEvents();  // whatever the window system sent at creation
    int raw = 0;
    // Returning false leaves the event to the others. The counter is captured by reference and
    // must stay alive as long as events are polled.
    w->AddRawEventHandler([&](const SDL_Event&) {
        raw++;
        return false;
    });
    // The window's real id is needed here, since events for other ids are dropped. SDL copies an
    // event when it is pushed, so e can be changed and pushed again.
    SDL_Event e = WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST, SDL_GetWindowID(w->Native()));
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto events = w->PollEvents();
    // Three events go in and two come out: the window's close and the quit that follows merge into
    // one CloseRequested.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, WindowEvent::Type::FocusLost);
    EXPECT_EQ(events[1].type, WindowEvent::Type::CloseRequested);
    // At least three, because the window system may add events of its own.
    EXPECT_GE(raw, 3);
}

TEST(WindowTest, RawHandlersChainFromTheLastAddedAndOneThatTakesAnEventEndsIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WindowConfig cfg;
    cfg.hidden = true;
    auto w = Window::Create(cfg);
    ASSERT_TRUE(w);
    w->PollEvents();
    std::vector<std::string> seen;
    // Whatever else the window system sends meanwhile is left out.
    auto note = [&](const char* who, const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) seen.push_back(std::string(who) + ":key");
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            seen.push_back(std::string(who) + ":focus");
    };
    // The game's input below, an interface over it that takes key presses only.
    w->AddRawEventHandler([&](const SDL_Event& e) {
        note("input", e);
        return false;
    });
    // Added last, so it is asked first. The returned number is kept to remove this handler later.
    const int over = w->AddRawEventHandler([&](const SDL_Event& e) {
        note("over", e);
        return e.type == SDL_KEYDOWN;
    });
    const uint32_t id = SDL_GetWindowID(w->Native());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    SDL_PushEvent(&key);
    SDL_Event focus = WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST, id);
    SDL_PushEvent(&focus);
    const auto events = w->PollEvents();
    // The key stops at the upper handler, so there is no input:key; the focus change is let
    // through and reaches both, upper one first.
    const std::vector<std::string> expected{"over:key", "over:focus", "input:focus"};
    EXPECT_EQ(seen, expected);
    // A taken event still counts as a window event where it is one.
    EXPECT_NE(std::find(events.begin(), events.end(), WindowEvent{WindowEvent::Type::FocusLost}),
              events.end());

    seen.clear();
    // With the upper handler gone, the same key press must reach the input handler below.
    w->RemoveRawEventHandler(over);
    SDL_PushEvent(&key);
    w->PollEvents();
    EXPECT_EQ(seen, std::vector<std::string>{"input:key"});
}

}  // namespace
}  // namespace engine

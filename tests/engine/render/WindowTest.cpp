#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Window.h"

namespace engine {
namespace {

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
        EXPECT_EQ(Window::Translate(c.event, 7), c.expected);
    }
}

TEST(WindowTest, PollReportsOneCloseAndPassesEveryEventOn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WindowConfig cfg;
    cfg.hidden = true;
    auto w = Window::Create(cfg);
    ASSERT_TRUE(w);
    EXPECT_GT(w->Width(), 0);
    w->PollEvents();  // whatever the window system sent at creation
    int raw = 0;
    w->SetRawEventHandler([&](const SDL_Event&) { raw++; });
    SDL_Event e = WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST, SDL_GetWindowID(w->Native()));
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto events = w->PollEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, WindowEvent::Type::FocusLost);
    EXPECT_EQ(events[1].type, WindowEvent::Type::CloseRequested);
    EXPECT_GE(raw, 3);
}

}  // namespace
}  // namespace engine

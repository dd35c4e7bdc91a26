/*
 * Builds SDL events for a script's actions and passes them through Send, which chooses between
 * SDL's queue and the input system. Headless window changes are noted a second time in `pending_`,
 * and a hook on the world's input poll replays them as focus and pause notifications. Whether
 * there is a window is settled once, at construction, and the rest of the class relies on that
 * answer.
 */
#include "ScriptDevice.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace GameScript {

// The platform and its world are kept by reference and pointer, not owned. The hook captures
// `this`, so the destructor has to take it off again.
ScriptDevice::ScriptDevice(engine::Platform& platform)
    : platform_(platform), world_(&platform.world()), windowed_(platform.window() != nullptr) {
    // Headless window changes reach the world where the platform's pump would deliver them.
    if (!windowed_) pollToken_ = world_->onPollInput.Add([this] { DeliverWindowChanges(); });
}

ScriptDevice::~ScriptDevice() {
    // A world that is gone took its hook with it.
    if (pollToken_ && engine::World::Get() == world_) world_->onPollInput.Remove(pollToken_);
}

engine::Vec2 ScriptDevice::ScreenSize() const {
    engine::InputSystem& in = platform_.input();
    return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

void ScriptDevice::Send(SDL_Event& e) {
    if (windowed()) {
        e.common.timestamp = SDL_GetTicks();
        // SDL copies the event, so the caller's local may go out of scope. Only a negative result
        // is an error; 0 means an event filter dropped it.
        if (SDL_PushEvent(&e) < 0)
            engine::Log::Warning(std::string("[game-script] an SDL event was not queued: ") + SDL_GetError());
    } else {
        platform_.input().ProcessEvent(e);
    }
}

namespace {

// Screen pixels (bottom-left) to window units (top-left), as SDL reports the mouse.
void ToWindow(engine::Platform& platform, engine::Vec2 p, int& x, int& y) {
    engine::InputSystem& in = platform.input();
    float pw = static_cast<float>(in.screenWidth()), ph = static_cast<float>(in.screenHeight());
    // Without a window, or when its size reads as zero, the scale is 1 and only the y axis is
    // flipped.
    float ww = pw, wh = ph;
    if (engine::Window* w = platform.window()) {
        int iw = 0, ih = 0;
        SDL_GetWindowSize(w->Native(), &iw, &ih);
        if (iw > 0 && ih > 0) ww = static_cast<float>(iw), wh = static_cast<float>(ih);
    }
    // With a 2000 x 1000 pixel screen in a 1000 x 500 window, (500, 250) gives x = 500 * 1000 /
    // 2000 = 250 and y = (1000 - 250) * 500 / 1000 = 375.
    x = static_cast<int>(std::lround(p.x * ww / pw));
    y = static_cast<int>(std::lround((ph - p.y) * wh / ph));
}

uint32_t WindowId(engine::Platform& platform) {
    engine::Window* w = platform.window();
    // SDL's window ids start at 1, so 0 stands for no window.
    return w ? SDL_GetWindowID(w->Native()) : 0;
}

}  // namespace

void ScriptDevice::MouseMove(engine::Vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId(platform_);
    ToWindow(platform_, p, e.motion.x, e.motion.y);
    Send(e);
}

void ScriptDevice::MouseButton(bool down, engine::Vec2 p) {
    // The move goes first, so the pointer is already at the point when the button changes.
    MouseMove(p);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId(platform_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    ToWindow(platform_, p, e.button.x, e.button.y);
    Send(e);
}

void ScriptDevice::Type(std::string_view utf8) {
    // One byte of the array is kept for the closing zero, which the zeroed event supplies.
    constexpr size_t kMax = sizeof(SDL_TextInputEvent::text) - 1;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // Whole characters only: an event never ends inside one.
        size_t end = pos;
        // Takes as many characters as fit: 40 ASCII letters go out as 31 and 9, and a two-byte
        // character starting at byte 30 would end at 32, so the first event stops at 30 bytes. The
        // outer loop gets on only if at least one character fits.
        while (end < utf8.size()) {
            size_t next = end;
            engine::Utf8::Next(utf8, next);
            if (next - pos > kMax) break;
            end = next;
        }
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = WindowId(platform_);
        std::memcpy(e.text.text, utf8.data() + pos, end - pos);
        Send(e);
        pos = end;
    }
}

void ScriptDevice::Key(bool down, int keyCode, int scanCode) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId(platform_);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = keyCode;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scanCode);
    Send(e);
}

void ScriptDevice::Minimise() {
    Window(WindowChange::FocusLost);
    Window(WindowChange::Minimised);
}

void ScriptDevice::Restore() {
    Window(WindowChange::Restored);
    Window(WindowChange::FocusGained);
}

void ScriptDevice::Window(WindowChange change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId(platform_);
    switch (change) {
        case WindowChange::FocusLost:
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        case WindowChange::FocusGained:
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case WindowChange::Minimised:
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            break;
        case WindowChange::Restored:
            e.window.event = SDL_WINDOWEVENT_RESTORED;
            break;
    }
    Send(e);
    // Headless, the event sent above goes to the input system alone; the world hears of the change
    // when the poll hook runs.
    if (!windowed()) pending_.push_back(change);
}

void ScriptDevice::DeliverWindowChanges() {
    // The list is taken out first, so a change made by one of the notifications below waits for
    // the next poll and does not disturb this loop.
    std::vector<WindowChange> changes = std::move(pending_);
    pending_.clear();
    engine::World& w = *world_;
    for (WindowChange c : changes) {
        switch (c) {
            case WindowChange::FocusLost:
                w.SendApplicationFocus(false);
                break;
            case WindowChange::FocusGained:
                w.SendApplicationFocus(true);
                break;
            case WindowChange::Minimised:
                w.SendApplicationPause(true);
                break;
            case WindowChange::Restored:
                w.SendApplicationPause(false);
                break;
        }
    }
}

bool ScriptDevice::SaveFrame(const std::string& file, std::string& error) {
    if (!windowed()) {
        error = "headless: nothing is drawn";
        return false;
    }
    engine::Image frame;
    if (!platform_.renderer().ReadPixels(nullptr, frame)) {
        error = "the frame could not be read back";
        return false;
    }
    if (!frame.SavePng(file)) {
        error = "could not write " + file;
        return false;
    }
    return true;
}

}  // namespace GameScript

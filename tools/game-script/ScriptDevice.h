#pragma once
// What a script does to the game from outside, through the paths real input takes.
//
// In a window every event is an SDL event pushed on SDL's queue: the platform's one pump
// (Window::PollEvents) hands it to the input system and turns window events into the
// application's pause and focus notifications, as it does for a real mouse, keyboard and
// window manager (none is needed: minimising is the window events a real minimise sends,
// focus lost then minimised; restoring is restored then focus gained).
//
// Headless there is no window and no SDL queue: input events go straight to the input
// system's ProcessEvent, the entry the window's pump feeds; window events go to the input
// system too and, at the start of the next frame where the platform's pump runs, become the
// same World notifications (SendApplicationFocus, SendApplicationPause) the platform makes.
//
// Points are screen pixels from the bottom-left corner (the input system's); mouse events
// carry them in window units from the top-left corner, as SDL does.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;
namespace engine {
class Platform;
class World;
}  // namespace engine

namespace GameScript {

class ScriptDevice {
public:
    explicit ScriptDevice(engine::Platform& platform);
    ~ScriptDevice();
    ScriptDevice(const ScriptDevice&) = delete;
    ScriptDevice& operator=(const ScriptDevice&) = delete;

    bool windowed() const { return windowed_; }
    // The screen in pixels.
    engine::Vec2 ScreenSize() const;

    void MouseMove(engine::Vec2 p);
    void MouseButton(bool down, engine::Vec2 p);
    // Text input events of at most SDL's 31 bytes each, cut between characters.
    void Type(std::string_view utf8);
    // A key event with the key's SDL key code and scan code.
    void Key(bool down, int keyCode, int scanCode);
    void Minimise();
    void Restore();

    // Reads back the frame drawn last and saves it as PNG; call after drawing (at the end of
    // the frame). False with the reason, also when nothing is drawn (headless).
    bool SaveFrame(const std::string& file, std::string& error);

private:
    enum class WindowChange { FocusLost, FocusGained, Minimised, Restored };
    void Send(SDL_Event& e);
    void Window(WindowChange change);
    void DeliverWindowChanges();

    engine::Platform& platform_;
    engine::World* world_;
    bool windowed_;
    std::vector<WindowChange> pending_;
    int pollToken_ = 0;
};

}  // namespace GameScript

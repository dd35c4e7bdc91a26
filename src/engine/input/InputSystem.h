#pragma once
// The input state of one frame, built from SDL events and from injected touches.
//
// The platform layer pumps SDL and hands every event to ProcessEvent; tests and
// the headless steering bot call InjectTouch. Both only queue: the queue is
// applied by BeginFrame, which the frame loop calls first thing in a frame
// (Attach hooks it to World::onPollInput), so one frame reads one consistent
// state and a change shows up in the frame after it happened. Events handed over
// after BeginFrame wait for the next frame.
//
// Touches: real SDL fingers (normalised coordinates turned into pixels), injected
// fingers, and the left mouse button, which is one touch while it is held. A new
// touch takes the smallest finger id not listed this frame, so the mouse on its
// own, like the first finger, is 0. Touches are listed in the order they began. A
// finger that goes down and up within one frame is Began in that frame and Ended
// in the next, so no tap is lost. Events SDL makes up from the other kind (mouse
// events from touches, touches from the mouse) are ignored, so nothing counts
// twice.
//
// Coordinates are pixels of the drawable area, origin bottom-left, +y up. SDL's
// mouse coordinates are window units with the origin top-left; they are scaled by
// drawable / window size, which differ on a high-density screen.
//
// Losing the window focus cancels every touch and releases every held key and
// mouse button (reported as up this frame), so nothing stays stuck down.
//
// Keys: down this frame, held, up this frame, by KeyCode; key repeats are
// ignored. Mouse buttons 0 (left), 1 (right), 2 (middle).
//
// Text: SDL's text input events (what the keyboard or an input method typed, UTF-8)
// add up in inputString() for the frame; the event system hands it to the selected
// input field.
//
// Main thread only. The newest InputSystem is the one Input reads.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace engine {

class World;

class InputSystem {
public:
    static constexpr int kMouseButtons = 3;

    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Get() { return current_; }

    // Calls BeginFrame from the world's onPollInput. Hook the SDL pump in before
    // this (or pump before World::Tick) so events reach the frame they arrive in.
    void Attach(World& world);
    void Detach();

    // Drawable size in pixels, and the window size in SDL's window units when it
    // differs (0: the same). Starts at 540 x 960, the window's default, so a
    // headless run has a screen.
    void SetScreenSize(int pixelWidth, int pixelHeight, int windowWidth = 0, int windowHeight = 0);

    void ProcessEvent(const SDL_Event& e);
    // A synthetic finger: id names it among injected fingers (it is not the
    // fingerId it gets). phase is Began, Moved, Ended or Canceled; Stationary
    // does nothing. position in pixels, origin bottom-left.
    void InjectTouch(int id, TouchPhase phase, Vec2 position);

    void BeginFrame();

    // This frame's state.
    const std::vector<Touch>& touches() const { return touchList_; }
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    Vec2 mouseScrollDelta() const { return scroll_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(KeyCode k) const { return keysHeld_.count(k) > 0; }
    bool GetKeyDown(KeyCode k) const { return keysDown_.count(k) > 0; }
    bool GetKeyUp(KeyCode k) const { return keysUp_.count(k) > 0; }
    bool anyKey() const { return !keysHeld_.empty(); }
    // The text typed this frame (UTF-8), in the order it was typed.
    const std::string& inputString() const { return inputString_; }
    int screenWidth() const { return pixelWidth_; }
    int screenHeight() const { return pixelHeight_; }

    // The pointer events of this frame, already sent to pointerEvents() handlers.
    const std::vector<PointerEvents::Event>& pointerEventsThisFrame() const { return frameEvents_; }
    PointerEvents& pointerEvents() { return router_; }

private:
    enum class Source { Mouse, Finger, Injected };
    struct SourceKey {
        Source source = Source::Mouse;
        int64_t device = 0;
        int64_t finger = 0;
        bool operator==(const SourceKey&) const = default;
    };
    struct Queued {
        enum class Kind { Down, Move, Up, Cancel, MouseMove, MouseButton, Scroll, Key, FocusLost, Text };
        Kind kind;
        SourceKey source;
        Vec2 position;
        Vec2 delta;
        int button = 0;
        bool down = false;
        KeyCode key = KeyCode::None;
        std::string text;
    };
    struct TouchRecord {
        Touch touch;
        SourceKey source;
        bool live = true;  // the finger is still down (its source can move or lift it)
        bool endPending = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
        Vec2 frameStart;
        Vec2 pressPosition;
    };

    Vec2 FromWindow(int x, int y) const;
    Vec2 FromNormalised(float x, float y) const;
    void Apply(const Queued& q);
    void MoveMouse(Vec2 p);
    void PointerDown(const SourceKey& s, Vec2 p);
    void PointerMove(const SourceKey& s, Vec2 p);
    void PointerEnd(const SourceKey& s, Vec2 p, TouchPhase phase, bool keepPosition);
    TouchRecord* FindLive(const SourceKey& s);
    void BuildPointerEvents();

    static inline InputSystem* current_ = nullptr;
    InputSystem* previous_ = nullptr;
    World* world_ = nullptr;
    int pollToken_ = 0;

    int pixelWidth_ = 540, pixelHeight_ = 960;
    int windowWidth_ = 540, windowHeight_ = 960;

    std::vector<Queued> queue_;
    std::vector<TouchRecord> records_;
    std::vector<Touch> touchList_;
    Vec2 mousePosition_;
    bool mouseSeen_ = false;  // the first position is no movement
    Vec2 mouseDelta_;
    Vec2 scroll_;
    std::array<bool, kMouseButtons> held_{}, down_{}, up_{};
    std::array<Vec2, kMouseButtons> pressPosition_{};
    std::set<KeyCode> keysHeld_, keysDown_, keysUp_;
    std::string inputString_;
    std::vector<PointerEvents::Event> frameEvents_;
    PointerEvents router_;
};

}  // namespace engine

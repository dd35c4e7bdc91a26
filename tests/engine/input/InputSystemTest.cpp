/*
 * Drives InputSystem with hand-made SDL events and injected touches, and reads the outcome through
 * the static Input functions. Events are queued as they arrive and take effect at the next
 * BeginFrame(), so the tests go in steps: feed events, begin a frame, look at the state. Down, up,
 * delta, scroll and text results last for one frame, while held buttons, held keys and touches
 * carry over. Positions come out in screen pixels measured from the bottom left, whereas SDL
 * counts from the top left. The last test covers Input when no InputSystem exists and when two are
 * nested.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards. The
// device and finger ids together tell fingers apart.
SDL_Event Finger(uint32_t type, int64_t device, int64_t finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The which field names the mouse. The default 0 stands for a real one; SDL_TOUCH_MOUSEID marks an
// event that SDL made from a finger.
SDL_Event MouseButton(bool down, uint8_t button, int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// The repeat flag marks the key-down events that the system keeps sending while a key is held.
SDL_Event Key(bool down, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The two data fields carry the new width and height for a size change and are not used for a loss
// of focus.
SDL_Event Window(uint8_t event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

class InputSystemTest : public ::testing::Test {
protected:
    // With these two numbers alone, window units and pixels are the same size, which the pixel
    // values in the tests rely on.
    void SetUp() override { input.SetScreenSize(400, 800); }
    // Built anew for each test, so no touch or key survives from one to the next. While it exists,
    // the static Input functions answer from it.
    InputSystem input;
};

TEST_F(InputSystemTest, TouchGoesThroughBeganStationaryMovedEndedAndLeaves) {
    input.InjectTouch(7, TouchPhase::Began, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0) << "queued events wait for the frame";
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0) << "the id names the injected finger, not the touch";
    EXPECT_EQ(t.type, TouchType::Direct);
    EXPECT_EQ(t.position, (Vec2{10, 20}));

    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    input.InjectTouch(7, TouchPhase::Moved, {15, 20});
    input.InjectTouch(7, TouchPhase::Moved, {30, 25});
    input.BeginFrame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, (Vec2{30, 25}));
    // Measured from the position in the previous frame, {10, 20}, to {30, 25}; the stop at {15,
    // 20} in between is not seen by the game.
    EXPECT_EQ(t.deltaPosition, (Vec2{20, 5})) << "delta covers the whole frame";

    input.InjectTouch(7, TouchPhase::Moved, {30, 25});
    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary) << "a move to the same spot is no move";

    input.InjectTouch(7, TouchPhase::Ended, {31, 26});
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1) << "an ended touch is listed in the frame it ends";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{31, 26}));

    // The finger was lifted in the frame before, so this id no longer belongs to a touch and must
    // not start a new one.
    input.InjectTouch(7, TouchPhase::Moved, {50, 50});
    input.BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0) << "gone, and a move of a lifted finger does nothing";
}

// If the end took effect at once, a quick tap would never be seen as Began. The touch therefore
// shows Began for one frame and the end is held back until the next.
TEST_F(InputSystemTest, TapInsideOneFrameIsBeganThenEndedNextFrame) {
    input.InjectTouch(1, TouchPhase::Began, {5, 5});
    input.InjectTouch(1, TouchPhase::Moved, {6, 5});
    input.InjectTouch(1, TouchPhase::Ended, {7, 5});
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The finger did move inside the frame, but a touch that has just begun has no earlier frame
    // to measure from.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{}));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{7, 5}));
    input.BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Cancelled inside its first frame: the same, with Canceled.
    input.InjectTouch(2, TouchPhase::Began, {5, 5});
    // The position passed with the cancel is {0, 0}; the check below expects the last real
    // position, {5, 5}, to be kept.
    input.InjectTouch(2, TouchPhase::Canceled, {});
    input.BeginFrame();
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{5, 5}));
}

TEST_F(InputSystemTest, FingerIdsAreTheSmallestFreeAndTouchesKeepBeginOrder) {
    // Finger 100 takes id 0 and finger 200 takes id 1.
    input.InjectTouch(100, TouchPhase::Began, {1, 1});
    input.InjectTouch(200, TouchPhase::Began, {2, 2});
    input.BeginFrame();
    input.InjectTouch(100, TouchPhase::Ended, {1, 1});
    // Finger 300 begins in the frame in which 100 ends. Id 0 is still listed there and 1 is in
    // use, so it takes 2.
    input.InjectTouch(300, TouchPhase::Began, {3, 3});
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2) << "an id still listed this frame is not reused";
    // By now the touch with id 0 has left the list, so its id is the smallest free one. Position
    // in the list follows the order of beginning, not the id.
    input.InjectTouch(400, TouchPhase::Began, {4, 4});
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 0) << "freed id 0 is taken again, listed last";
    EXPECT_EQ(Input::GetTouch(2).position, (Vec2{4, 4}));
}

TEST_F(InputSystemTest, SdlFingersBecomePixelsFromBottomLeftAndMadeUpEventsAreIgnored) {
    input.ProcessEvent(Finger(SDL_FINGERDOWN, 3, 11, 0.25f, 0.25f));
    // What SDL makes up from the same finger, and a touch made up from the mouse.
    input.ProcessEvent(MouseButton(true, SDL_BUTTON_LEFT, 100, 200, SDL_TOUCH_MOUSEID));
    input.ProcessEvent(MouseMotion(100, 200, SDL_TOUCH_MOUSEID));
    input.ProcessEvent(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // On the 400 by 800 screen x is 0.25 * 400 = 100, and y is turned over: (1 - 0.25) * 800 =
    // 600.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 600}));
    // The made-up click must not count as a button press, or one finger would act as both a touch
    // and a mouse.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{}));

    // The same finger id on another device is another finger.
    input.ProcessEvent(Finger(SDL_FINGERDOWN, 4, 11, 1.0f, 0.0f));
    input.ProcessEvent(Finger(SDL_FINGERMOTION, 3, 11, 0.5f, 0.25f));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{100, 0}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // SDL's top right corner, (1, 0), is the highest point on a screen measured from the bottom.
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{400, 800}));
    input.ProcessEvent(Finger(SDL_FINGERUP, 3, 11, 0.5f, 0.25f));
    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(InputSystemTest, MouseLeftButtonIsOneTouchAndButtonsReportDownHeldUp) {
    // High-density screen: window units are half the drawable pixels.
    input.SetScreenSize(400, 800, 200, 400);
    input.ProcessEvent(MouseMotion(50, 100));
    input.BeginFrame();
    // Two pixels to a window unit: x is 50 * 2 = 100, and y is 800 - 100 * 2 = 600.
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 600}));
    EXPECT_EQ(Input::mouseDelta(), (Vec2{})) << "the first position is no movement";
    EXPECT_EQ(Input::touchCount(), 0) << "no button, no touch";

    input.ProcessEvent(MouseButton(true, SDL_BUTTON_LEFT, 50, 100));
    input.ProcessEvent(MouseButton(true, SDL_BUTTON_RIGHT, 50, 100));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1) << "only the left button stands for a finger";
    EXPECT_EQ(Input::GetTouch(0).type, TouchType::Mouse);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Input numbers the buttons 0 left, 1 right, 2 middle, while SDL has 2 for middle and 3 for
    // right, so the numbers have to be translated.
    for (int b : {0, 1}) {
        EXPECT_TRUE(Input::GetMouseButtonDown(b));
        EXPECT_TRUE(Input::GetMouseButton(b));
        EXPECT_FALSE(Input::GetMouseButtonUp(b));
    }
    EXPECT_FALSE(Input::GetMouseButton(2));

    input.ProcessEvent(MouseMotion(60, 100));
    input.BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Ten window units to the right are 20 pixels, for the mouse and for the touch that follows
    // it.
    EXPECT_EQ(Input::mouseDelta(), (Vec2{20, 0}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, 0}));

    input.ProcessEvent(MouseButton(false, SDL_BUTTON_LEFT, 60, 100));
    input.ProcessEvent(MouseButton(false, SDL_BUTTON_LEFT, 60, 100));  // a stray second up
    input.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Letting go of the left button leaves the right one held, since each button has its own
    // state.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);

    // A click inside one frame is down and up in that frame.
    input.ProcessEvent(MouseButton(true, SDL_BUTTON_MIDDLE, 60, 100));
    input.ProcessEvent(MouseButton(false, SDL_BUTTON_MIDDLE, 60, 100));
    input.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_TRUE(Input::GetMouseButtonUp(2));
    // Down and up are kept apart from the held state, so the click is not lost although the button
    // is no longer held when the frame begins.
    EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputSystemTest, ScrollAddsUpOverAFrameAndFlippedWheelsAreTurnedBack) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 1;
    input.ProcessEvent(w);
    input.ProcessEvent(w);
    // A flipped wheel reports its movement with the opposite sign, so -3 counts as 3 and the x of
    // 1 counts as -1. With the two normal steps before it, y comes to 1 + 1 + 3 = 5.
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    w.wheel.x = 1;
    w.wheel.y = -3;
    input.ProcessEvent(w);
    input.BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{-1, 5}));
    input.BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{}));
}

TEST_F(InputSystemTest, KeysReportDownHeldUpAndIgnoreRepeats) {
    input.ProcessEvent(Key(true, SDLK_w));
    input.BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::anyKey());
    input.ProcessEvent(Key(true, SDLK_w, true));
    input.BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W)) << "a repeat is not a new press";
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    input.ProcessEvent(Key(false, SDLK_w));
    // Releasing one key and pressing another in the same frame must report both, each for its own
    // key.
    input.ProcessEvent(Key(true, SDLK_ESCAPE));
    input.BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The cast works because KeyCode uses SDL's own key numbers, at least for Escape.
    EXPECT_TRUE(Input::GetKey(static_cast<KeyCode>(SDLK_ESCAPE)));
}

TEST_F(InputSystemTest, LosingFocusCancelsTouchesAndReleasesEverythingHeld) {
    // An injected finger and the left mouse button make two touches, so both kinds are covered by
    // the loss of focus.
    input.InjectTouch(1, TouchPhase::Began, {1, 1});
    input.ProcessEvent(MouseButton(true, SDL_BUTTON_LEFT, 10, 10));
    input.ProcessEvent(Key(true, SDLK_a));
    input.BeginFrame();
    input.ProcessEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    // The game sees a proper release, as if the key had been let go, so code that waits for the up
    // is not left hanging.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The real release arriving later changes nothing more.
    input.ProcessEvent(MouseButton(false, SDL_BUTTON_LEFT, 10, 10));
    input.ProcessEvent(Key(false, SDLK_a));
    input.BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The button was already released by the loss of focus; reporting its real release too would
    // give the game two ups for one press.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(InputSystemTest, WindowResizeRescalesMouseCoordinates) {
    input.SetScreenSize(400, 800);
    // The size in the event is in window units. The pixel size stays at 400 by 800, so the scale
    // becomes 2 and {100, 100} maps to x = 200 and y = 800 - 200 = 600.
    input.ProcessEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 400));
    input.ProcessEvent(MouseMotion(100, 100));
    input.BeginFrame();
    EXPECT_EQ(Input::mousePosition(), (Vec2{200, 600}));
    EXPECT_EQ(Input::screenWidth(), 400);
    EXPECT_EQ(Input::screenHeight(), 800);
}

TEST_F(InputSystemTest, TypedTextAddsUpForTheFrameItArrivesIn) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "h\xC3\xA9");
    input.ProcessEvent(e);
    // Reuses the event and overwrites its text while the first piece is still queued, so
    // ProcessEvent() must have taken its own copy.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "llo");
    input.ProcessEvent(e);
    EXPECT_EQ(Input::inputString(), "") << "queued until the frame";
    input.BeginFrame();
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9llo");
    input.BeginFrame();
    EXPECT_EQ(Input::inputString(), "") << "one frame only";
}

// A plain TEST and not one of the fixture, because the fixture's member would already be an
// InputSystem.
TEST(InputWithoutSystem, AnswersNothingAndOutOfRangeTouchIsLogged) {
    ASSERT_EQ(InputSystem::Get(), nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    LogCapture log;
    // Asking for a touch that does not exist gives back a default Touch and a log message instead
    // of failing.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.Contains("GetTouch(0)"));
    {
        InputSystem a;
        {
            // The newest InputSystem becomes the current one. When it is destroyed, the one before
            // it takes over again, and after the last there is none.
            InputSystem b;
            EXPECT_EQ(InputSystem::Get(), &b);
        }
        EXPECT_EQ(InputSystem::Get(), &a) << "the one made before comes back";
        // There is no button 7; the answer is simply false.
        EXPECT_FALSE(a.GetMouseButton(7));
    }
    EXPECT_EQ(InputSystem::Get(), nullptr);
}

}  // namespace

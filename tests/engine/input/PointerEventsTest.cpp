/*
 * Feeds touches and SDL mouse events into an InputSystem attached to a World and checks which
 * pointer callbacks come out, in what order and with what data. A test registers recorders,
 * injects input and then ticks the world, since the tick is what advances attached input. Every
 * recorder appends to one shared list, so a single comparison covers both the calls and their
 * order across handlers. The fixture empties that list before each test and detaches the input
 * before the world goes away.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"

using namespace engine;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class PointerRecorder : public Component, public IPointerHandler {
    DG_COMPONENT("PointerRecorder")
public:
    std::string label = "h";
    std::function<void()> onDown;
    void Record(const char* what, const PointerEventData& d) {
        Calls().push_back(label + "." + what + "(" + std::to_string(d.pointerId) + ")");
        last = d;
    }
    void OnPointerDown(const PointerEventData& d) override {
        // Recorded before the hook runs, so a hook that throws or changes the registrations still
        // leaves its own call in the list.
        Record("down", d);
        if (onDown) onDown();
    }
    void OnDrag(const PointerEventData& d) override { Record("drag", d); }
    void OnPointerUp(const PointerEventData& d) override { Record("up", d); }
    PointerEventData last;
};

class PointerEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        world = std::make_unique<World>(std::make_unique<ManualClock>(0.01));
        input.Attach(*world);
    }
    void TearDown() override {
        // Detach comes while the world it was attached to still exists. One test has already
        // detached by then, so a second Detach must be harmless.
        input.Detach();
        world.reset();
    }
    PointerRecorder* Make(const std::string& label) {
        auto* r = Object::Create(label)->AddComponent<PointerRecorder>();
        r->label = label;
        input.pointerEvents().Add(r);
        return r;
    }
    std::unique_ptr<World> world;
    InputSystem input;
};

TEST_F(PointerEventsTest, TouchesReachHandlersInRegistrationOrderThroughTheFrame) {
    auto* a = Make("a");
    Make("b");
    input.pointerEvents().Add(a);  // twice: still once
    input.InjectTouch(5, TouchPhase::Began, {10, 10});
    world->Tick();
    input.InjectTouch(5, TouchPhase::Moved, {40, 15});
    world->Tick();
    world->Tick();  // stationary: nothing
    input.InjectTouch(5, TouchPhase::Ended, {42, 16});
    world->Tick();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.down(0)", "b.down(0)", "a.drag(0)", "b.drag(0)",
                                                 "a.up(0)", "b.up(0)"}));
    EXPECT_EQ(a->last.position, (Vec2{42, 16}));
    EXPECT_EQ(a->last.pressPosition, (Vec2{10, 10}));
    // The delta is measured from the previous event, not from the press: {42, 16} minus {40, 15}
    // is {2, 1}.
    EXPECT_EQ(a->last.delta, (Vec2{2, 1}));
    EXPECT_EQ(input.pointerEvents().Count(), 2u);
}

TEST_F(PointerEventsTest, MouseButtonsUseNegativeIdsAndTheMouseTouchIsNotSentAgain) {
    auto* a = Make("a");
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 960;
    input.ProcessEvent(e);
    world->Tick();
    ASSERT_EQ(Input::touchCount(), 1) << "the mouse is a touch for code that reads touches";
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 30;
    m.motion.y = 950;
    input.ProcessEvent(m);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 30;
    e.button.y = 950;
    input.ProcessEvent(e);
    world->Tick();
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    input.ProcessEvent(e);
    world->Tick();
    // The left button is pointer -1 and the right is -2. The motion was fed before the right press
    // in the same tick, so the drag comes first. No "a.down(0)" appears, although the mouse also
    // counts as a touch.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.down(-1)", "a.drag(-1)", "a.down(-2)", "a.up(-1)"}));
    EXPECT_EQ(a->last.button, PointerEventData::InputButton::Left);
    // SDL counts y downwards and the engine upwards: in a height of 960, y 960 becomes 0 and y 950
    // becomes 10.
    EXPECT_EQ(a->last.pressPosition, (Vec2{10, 0}));
    EXPECT_EQ(a->last.position, (Vec2{30, 10}));
}

TEST_F(PointerEventsTest, DeadDisabledAndRemovedHandlersAreSkipped) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    auto* d = Make("d");
    // a removes c in its own call: c, registered when the dispatch began, is skipped.
    a->onDown = [&] { input.pointerEvents().Remove(c); };
    b->SetEnabled(false);
    Object::Destroy(d->gameObject());
    input.InjectTouch(0, TouchPhase::Began, {1, 1});
    world->Tick();
    EXPECT_EQ(Calls(), std::vector<std::string>{"a.down(0)"});
    // The two left are a and b: a disabled handler is passed over but stays registered, while the
    // removed c and the destroyed d no longer count.
    EXPECT_EQ(input.pointerEvents().Count(), 2u);
}

TEST_F(PointerEventsTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    auto* a = Make("a");
    Make("b");
    a->onDown = [] { throw std::runtime_error("boom"); };
    LogCapture log;
    input.InjectTouch(0, TouchPhase::Began, {1, 1});
    world->Tick();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.down(0)", "b.down(0)"}));
    EXPECT_TRUE(log.Contains("OnPointerDown"));
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(PointerEventsTest, DetachedInputNoLongerAdvancesWithTheWorld) {
    input.InjectTouch(0, TouchPhase::Began, {1, 1});
    world->Tick();
    EXPECT_EQ(Input::touchCount(), 1);
    input.Detach();
    input.InjectTouch(0, TouchPhase::Ended, {1, 1});
    world->Tick();
    // The Ended touch was injected after Detach, so the tick did not take it up and the phase
    // stays at Began.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace

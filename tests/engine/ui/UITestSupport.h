// A world with the null renderer, the input system and the interface system, and
// small builders for canvases and rectangles. Canvases have no scaler unless a
// test adds one, so canvas units are screen pixels (540 x 960).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uitest {

using namespace engine;

// Wires a world, a null renderer, and the render, interface and input systems together before each
// test, and takes them down after it. Tests build objects with the Make helpers and then call
// Tick, which advances the world. The touch helpers inject an event and tick once, so its effects
// can be checked when they return. Time comes from a manual clock rather than the real one.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        auto c = std::make_unique<ManualClock>(1.0 / 60.0);
        // Taken before the move, as c is empty afterwards. The world owns the clock, so this
        // pointer is good only until world.reset().
        clock = c.get();
        world = std::make_unique<World>(std::move(c));
        renderer.SetScreenSize(540, 960);
        renderSystem = std::make_unique<RenderSystem>(*world, renderer);
        ui = std::make_unique<UISystem>(*world, *renderSystem);
        input = std::make_unique<InputSystem>();
        input->SetScreenSize(540, 960);
        input->Attach(*world);
    }
    void TearDown() override {
        // The systems were built on or attached to the world, so they go before it, in reverse
        // order of creation.
        input.reset();
        ui.reset();
        renderSystem.reset();
        world.reset();
    }

    Object* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Object* o = Object::Create(name);
        o->AddComponent<RectTransform>();
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    EventSystem* MakeEventSystem() { return Object::Create("EventSystem")->AddComponent<EventSystem>(); }
    // A rectangle anchored at its parent's centre.
    RectTransform* MakeRect(Object* parent, const std::string& name, Vec2 position, Vec2 size) {
        // Sets only size and position; the anchors and pivot keep their defaults.
        Object* o = Object::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; i++) world->Tick();
    }
    // Canvas point (540 x 960 canvas, origin bottom-left, unscaled) = screen point.
    void Press(Vec2 p, int finger = 0) {
        input->InjectTouch(finger, TouchPhase::Began, p);
        Tick();
    }
    void MoveTo(Vec2 p, int finger = 0) {
        input->InjectTouch(finger, TouchPhase::Moved, p);
        Tick();
    }
    void Release(Vec2 p, int finger = 0) {
        input->InjectTouch(finger, TouchPhase::Ended, p);
        Tick();
    }
    void Tap(Vec2 p, int finger = 0) {
        // Takes two frames, so the press and the release are never seen in the same one.
        Press(p, finger);
        Release(p, finger);
    }

    ManualClock* clock = nullptr;
    std::unique_ptr<World> world;
    // Declared before renderSystem, which refers to it, so it is destroyed later.
    NullRenderer renderer;
    std::unique_ptr<RenderSystem> renderSystem;
    std::unique_ptr<UISystem> ui;
    std::unique_ptr<InputSystem> input;
};

// Compares each axis by itself, with the tolerance included, and prints both points on failure. A
// NaN coordinate fails, because no comparison with it is true.
inline ::testing::AssertionResult Near(Vec2 a, Vec2 b, float tol = 1e-3f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

}  // namespace uitest

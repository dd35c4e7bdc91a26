#pragma once
// A prototype three-lane car (not the driving level's DriveGame::Car): a tap on the right or
// left half of the screen moves it one lane (X = -2, 0, 2) that way. It slides a fraction
// turnspeed of the way to its lane each frame, yawing and rolling while it changes lane, and
// bobs around height 1.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class Car : public engine::Component {
    DG_COMPONENT("Car")
public:
    static constexpr float LANE = 2;

    float turnspeed = 0.17f;
    float destination = 0;
    float direction = 0;

    template <class V>
    void Fields(V& v) {
        v("turnspeed", turnspeed);
        v("destination", destination);
        v("direction", direction);
    }

    void Update() override;
    // One lane toward the side of the screen the point is on.
    void FindDestination(engine::Vec2 screenPoint);
    // One frame of dt seconds at realTime seconds since start-up.
    void Step(float dt, float realTime);

    static float mod(float a) { return a < 0 ? -a : a; }
};

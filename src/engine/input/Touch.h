#pragma once
// One finger on the screen, as the game reads it each frame.
//
// Positions are pixels of the drawable area with the origin at the bottom-left
// corner and +y up (the game's screen formulas assume this), whatever SDL says.
#include "engine/core/Math.h"

namespace engine {

// Began: the finger went down this frame. Moved / Stationary: it is down and did
// or did not move since the last frame. Ended: it went up this frame. Canceled:
// the system took it away this frame (the window lost focus). A touch is listed
// in the frame it ends and gone in the next.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Direct: a real or injected finger. Mouse: the left mouse button standing in
// for a finger.
enum class TouchType { Direct, Mouse };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
};

}  // namespace engine

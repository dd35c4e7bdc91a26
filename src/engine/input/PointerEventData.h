#pragma once
// What a pointer handler is told about one pointer event.
//
// Pointer ids: a finger's id is its touch fingerId (0, 1, ...); the mouse buttons
// are -1 (left), -2 (right) and -3 (middle). So "id 0 or below" means the mouse or
// the first finger.
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    int pointerId = 0;
    Vec2 position;                           // pixels, origin bottom-left
    Vec2 delta;                              // movement since the previous frame
    Vec2 pressPosition;                      // where the pointer went down
    InputButton button = InputButton::Left;  // fingers are Left
};

}  // namespace engine

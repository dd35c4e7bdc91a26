#pragma once
// What game code reads: the current InputSystem's state of this frame. With no
// input system every query answers "nothing" (no touches, nothing pressed).
#include "engine/input/InputSystem.h"

namespace engine {

class Input {
public:
    static int touchCount();
    // Touches in the order they began; GetTouch(0) is the first touch. An index
    // out of range is logged and gives a default touch.
    static Touch GetTouch(int index);
    static Vec2 mousePosition();
    static Vec2 mouseDelta();
    static Vec2 mouseScrollDelta();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    // The text typed this frame (UTF-8).
    static std::string inputString();
    static int screenWidth();
    static int screenHeight();
};

}  // namespace engine

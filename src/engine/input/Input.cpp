/*
 * Forwards each query to whatever InputSystem::Get() returns at that moment. Nothing is cached
 * here, so callers may ask before an input system exists or after it has gone.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

int Input::touchCount() {
    auto* s = InputSystem::Get();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

// Returns a copy, so the caller's Touch does not change when the system's list does.
Touch Input::GetTouch(int index) {
    auto* s = InputSystem::Get();
    // The null test must come first, as the size is read through s. The size is cast to int so
    // that the comparison stays signed. With two touches, indices 0 and 1 pass, while -1 and 2 are
    // logged.
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) {
        Log::Error("[Input] GetTouch(" + std::to_string(index) + "): no such touch (" +
                   std::to_string(touchCount()) + " this frame)");
        return {};
    }
    return s->touches()[static_cast<size_t>(index)];
}

Vec2 Input::mousePosition() {
    auto* s = InputSystem::Get();
    return s ? s->mousePosition() : Vec2{};
}

Vec2 Input::mouseDelta() {
    auto* s = InputSystem::Get();
    return s ? s->mouseDelta() : Vec2{};
}

Vec2 Input::mouseScrollDelta() {
    auto* s = InputSystem::Get();
    return s ? s->mouseScrollDelta() : Vec2{};
}

bool Input::GetMouseButton(int b) {
    auto* s = InputSystem::Get();
    return s && s->GetMouseButton(b);
}

bool Input::GetMouseButtonDown(int b) {
    auto* s = InputSystem::Get();
    return s && s->GetMouseButtonDown(b);
}

bool Input::GetMouseButtonUp(int b) {
    auto* s = InputSystem::Get();
    return s && s->GetMouseButtonUp(b);
}

bool Input::GetKey(KeyCode k) {
    auto* s = InputSystem::Get();
    return s && s->GetKey(k);
}

bool Input::GetKeyDown(KeyCode k) {
    auto* s = InputSystem::Get();
    return s && s->GetKeyDown(k);
}

bool Input::GetKeyUp(KeyCode k) {
    auto* s = InputSystem::Get();
    return s && s->GetKeyUp(k);
}

bool Input::anyKey() {
    auto* s = InputSystem::Get();
    return s && s->anyKey();
}

// Returned by value, so the text remains valid after the system moves on.
std::string Input::inputString() {
    auto* s = InputSystem::Get();
    return s ? s->inputString() : std::string();
}

// Gives 0 without an input system, so check before dividing by it.
int Input::screenWidth() {
    auto* s = InputSystem::Get();
    return s ? s->screenWidth() : 0;
}

int Input::screenHeight() {
    auto* s = InputSystem::Get();
    return s ? s->screenHeight() : 0;
}

}  // namespace engine

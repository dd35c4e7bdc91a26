#pragma once
// The mouse axes the prototype movers read: a tenth of the pixels the pointer moved this
// frame, to the right ("Mouse X") and up ("Mouse Y").
#include "engine/input/Input.h"

namespace prototype {

inline float MouseX() { return engine::Input::mouseDelta().x * 0.1f; }
inline float MouseY() { return engine::Input::mouseDelta().y * 0.1f; }

}  // namespace prototype

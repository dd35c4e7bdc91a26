/*
 * Turns the camera from mouse movement and jumps it to a fixed place on a key; Update feeds Look,
 * which keeps the pitch in rotY.
 */
#include "gameplay/prototype/LookCamera.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/prototype/MouseAxis.h"

DG_REGISTER_COMPONENT(LookCamera)

void LookCamera::Start() {
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) body->freezeRotation = true;
}

void LookCamera::Look(float mouseX, float mouseY) {
    // Clamping the stored pitch, not an angle read back, keeps it signed: 88 + 1 * 5 stops at
    // 89.5.
    rotY = std::clamp(rotY + mouseY * mouseSensitivityY, -MAX_PITCH, MAX_PITCH);
    const float yaw = transform().localEulerAngles().y + mouseX * mouseSensitivityX;
    transform().SetLocalEulerAngles({-rotY, yaw, 0});
}

void LookCamera::Update() {
    if (engine::Input::GetMouseButton(1)) Look(prototype::MouseX(), prototype::MouseY());
    if (engine::Input::GetKey(engine::KeyCode::U)) transform().SetLocalPosition({0, 3500, 0});
}

/*
 * Moves and turns an object from keys and the mouse; the moves use the rotation read before the
 * turn, so a turn shows in the next frame's heading.
 */
#include "gameplay/prototype/PlayerMovement.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "gameplay/prototype/MouseAxis.h"

DG_REGISTER_COMPONENT(PlayerMovement)

using engine::Input;
using engine::KeyCode;
using engine::Vec3;

void PlayerMovement::Update() {
    const float step = movementSpeed * engine::Time::deltaTime();
    engine::Transform& t = transform();
    const engine::Quat r = t.rotation();
    // W is tested first, so it wins when S is held too.
    if (Input::GetKey(KeyCode::W))
        t.Translate(r * Vec3(0, 0, step));
    else if (Input::GetKey(KeyCode::S))
        t.Translate(r * Vec3(0, 0, -step));
    const bool left = Input::GetKey(KeyCode::A), right = Input::GetKey(KeyCode::D);
    if (left && !right) t.Translate(r * Vec3(-step, 0, 0));
    if (right && !left) t.Translate(r * Vec3(step, 0, 0));
    const float turn = prototype::MouseX() * lookatspeed;
    // Multiplied on the left, the yaw is about the world's axis; on the right it would tilt with
    // the object.
    if (turn != 0) t.SetRotation(engine::Quat::Euler(0, turn, 0) * t.rotation());
}

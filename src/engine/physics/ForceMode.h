#pragma once

namespace engine {

// How Rigidbody::AddForce and AddTorque read their vector:
//  Force          newtons (or newton metres), over the step: dv = F / m * dt
//  Acceleration   metres per second squared, over the step, mass ignored: dv = a * dt
//  Impulse        newton seconds, at once: dv = J / m
//  VelocityChange metres per second, at once, mass ignored: dv = v
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine

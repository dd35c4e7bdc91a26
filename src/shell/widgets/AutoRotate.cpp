/*
 * Scales speed by frame time: 90 over 0.5 s turns 45 degrees.
 */
#include "shell/widgets/AutoRotate.h"

#include "engine/core/Time.h"

DG_REGISTER_COMPONENT(AutoRotate)

void AutoRotate::Update() { transform().Rotate({0, speed * engine::Time::deltaTime(), 0}); }

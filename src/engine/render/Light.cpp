/*
 * Registers the light component and derives the direction towards the light from its object's
 * rotation.
 */
#include "engine/render/Light.h"

namespace engine {

DG_REGISTER_COMPONENT(Light)

Vec3 Light::Direction() const { return transform().rotation() * Vec3::Back(); }

}  // namespace engine

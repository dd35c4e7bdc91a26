/*
 * Registers the horizontal group as a component; its layout code is inherited.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

DG_REGISTER_COMPONENT(HorizontalLayoutGroup)

}  // namespace engine

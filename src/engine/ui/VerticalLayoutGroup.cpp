/*
 * Registers the vertical layout component; the layout itself is inherited.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

DG_REGISTER_COMPONENT(VerticalLayoutGroup)

}  // namespace engine

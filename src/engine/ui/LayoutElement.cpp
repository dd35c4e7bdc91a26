/*
 * Registers the LayoutElement component type; its behaviour is all inline in the header.
 */
#include "engine/ui/LayoutElement.h"

namespace engine {

DG_REGISTER_COMPONENT(LayoutElement)

}  // namespace engine

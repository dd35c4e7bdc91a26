#pragma once
#include "engine/core/Component.h"

namespace Base {

// The base of everything that lives in a level and is stepped by it.
class LevelItem : public engine::Component {};

}  // namespace Base

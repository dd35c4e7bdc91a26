#pragma once
#include "engine/core/TypeRegistry.h"
#include "gameplay/base/LevelItemGeneric.h"

namespace Sample {

class Level;

// An item of the sample level.
class LevelItem : public Base::LevelItemGeneric<Level, LevelItem> {
    DG_COMPONENT("Sample.LevelItem")
};

}  // namespace Sample

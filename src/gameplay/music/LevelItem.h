#pragma once
#include "gameplay/base/LevelItemGeneric.h"

namespace Music {

class Level;

// The base of every item of the music and driving levels (car, targets, hold lines, rail
// objects, camera director, lighting manager, beat items).
class LevelItem : public Base::LevelItemGeneric<Level, LevelItem> {};

}  // namespace Music

/*
 * Counts level time from zero at each BeginLevel and calls SetWin once the timer reaches
 * totalTime.
 */
#include "gameplay/sample/Level.h"

DG_REGISTER_COMPONENT(Sample::Level)

namespace Sample {

void Level::BeginLevel(bool isRefresh) {
    LevelGeneric::BeginLevel(isRefresh);
    timer = 0;
}

void Level::UpdateLevel(float dt) {
    LevelGeneric::UpdateLevel(dt);
    timer += dt;
    if (timer >= totalTime) SetWin();
}

}  // namespace Sample

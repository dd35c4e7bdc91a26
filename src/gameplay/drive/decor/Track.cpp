/*
 * Feeds the driving level's section to the colour cycle and repaints the renderers when it reports
 * a colour; a level of another type casts to null.
 */
#include "gameplay/drive/decor/Track.h"

#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::Track)

namespace DriveGame {

void Track::BeginLevel() {
    LevelItem::BeginLevel();
    driveLevel = engine::Ref<DriveLevel>(dynamic_cast<DriveLevel*>(GetLevel()));
    if (cycle.Begin(driveLevel.Get())) UpdateColor();
}

void Track::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    if (cycle.Update(driveLevel.Get(), dt)) UpdateColor();
}

void Track::UpdateColor() {
    cycle.ApplyTo(renderers, colorPropertyName);
}

}  // namespace DriveGame

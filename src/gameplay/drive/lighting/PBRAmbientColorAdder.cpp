/*
 * Passes the section's blended colour on to the lighting manager, at begin and then on frames
 * where it changes. Without a manager the cycle still runs but the colour goes nowhere.
 */
#include "gameplay/drive/lighting/PBRAmbientColorAdder.h"

#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/lighting/PBRManager.h"

DG_REGISTER_COMPONENT(PBRAmbientColorAdder)

void PBRAmbientColorAdder::BeginLevel() {
    LevelItem::BeginLevel();
    driveLevel = engine::Ref<DriveGame::DriveLevel>(dynamic_cast<DriveGame::DriveLevel*>(GetLevel()));
    const DriveGame::DriveLevel* l = driveLevel.Get();
    if (cycle.Begin(l ? l->GetCurrentSectionIndex() : 0)) UpdateColor();
}

void PBRAmbientColorAdder::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    const DriveGame::DriveLevel* l = driveLevel.Get();
    // Without a level the cycle's own mode is passed back, so no section change is seen.
    if (cycle.Update(l ? l->GetCurrentSectionIndex() : cycle.curMode, dt)) UpdateColor();
}

void PBRAmbientColorAdder::UpdateColor() {
    if (DriveGame::PBRManager* m = pbrManager.Get())
        m->SetAdditionalAmbientColor(cycle.currentColor, colorIntensity);
}

#include "gameplay/drive/decor/Track.h"

#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::Track)

namespace DriveGame {

void Track::BeginLevel() {
    LevelItem::BeginLevel();
    driveLevel = engine::Ref<DriveLevel>(dynamic_cast<DriveLevel*>(GetLevel()));
    if (DriveLevel* l = driveLevel.Get(); l && cycle.Begin(l->GetCurrentSectionIndex())) UpdateColor();
}

void Track::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    if (DriveLevel* l = driveLevel.Get(); l && cycle.Update(l->GetCurrentSectionIndex(), dt)) UpdateColor();
}

void Track::UpdateColor() {
    for (const auto& ref : renderers)
        if (engine::MeshRenderer* r = ref.Get())
            if (auto m = r->material()) m->SetColor(colorPropertyName, cycle.currentColor);
}

}  // namespace DriveGame

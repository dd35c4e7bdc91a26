#pragma once
// Tints the level's ambient light by section: the colour of the driving level's current
// section (colors[section mod count], blended over colorTransitionTime seconds when the
// section changes) goes to the lighting manager as its additional ambient colour, at
// colorIntensity, each time the colour is set or changes.
//
// Place it after the lighting manager in the scene: the manager's own begin rebuilds the
// coefficients and would drop a colour set before it.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/drive/decor/SectionColorCycle.h"
#include "gameplay/music/LevelItem.h"

namespace DriveGame {
class DriveLevel;
class PBRManager;
}  // namespace DriveGame

class PBRAmbientColorAdder : public Music::LevelItem {
    DG_COMPONENT("PBRAmbientColorAdder")
public:
    float colorIntensity = 1;
    engine::Ref<DriveGame::PBRManager> pbrManager;

    template <class V>
    void Fields(V& v) {
        v("colors", cycle.colors);
        v("colorIntensity", colorIntensity);
        v("colorTransitionTime", cycle.colorTransitionTime);
        v("currentColor", cycle.currentColor);
        v("sourceColor", cycle.sourceColor);
        v("targetColor", cycle.targetColor);
        v("isInColorTransition", cycle.isInColorTransition);
        v("colorTransitionTimer", cycle.colorTransitionTimer);
        v("pbrManager", pbrManager);
    }

    void BeginLevel() override;
    void UpdateLevel(float dt) override;
    // Starts a blend toward the colour of section id.
    void SetMode(int id) { cycle.SetMode(id); }
    // Hands the current colour to the lighting manager.
    void UpdateColor();

private:
    engine::Ref<DriveGame::DriveLevel> driveLevel;
    DriveGame::SectionColorCycle cycle;
};

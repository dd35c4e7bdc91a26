#pragma once
// The road's colour: a level item of the level scene whose renderers take the colour of
// the driving level's section (see SectionColorCycle), on each renderer's own copy of
// its material.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/drive/decor/SectionColorCycle.h"
#include "gameplay/music/LevelItem.h"

namespace DriveGame {

class DriveLevel;

class Track : public Music::LevelItem {
    DG_COMPONENT("DriveGame.Track")
public:
    engine::Ref<DriveLevel> driveLevel;
    SectionColorCycle cycle;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    std::string colorPropertyName = "_Color";

    template <class V>
    void Fields(V& v) {
        LevelItem::Fields(v);
        v("driveLevel", driveLevel);
        cycle.BlendFields(v);
        v("renderers", renderers);
        v("curMode", cycle.curMode);
        v("colorPropertyName", colorPropertyName);
    }

    void BeginLevel() override;
    void UpdateLevel(float dt) override;
    // A blend toward the colour of section id.
    void SetMode(int id) { cycle.SetMode(id); }
    // Applies the colour shown now.
    void UpdateColor();
};

}  // namespace DriveGame

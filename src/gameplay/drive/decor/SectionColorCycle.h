#pragma once
// The colour that follows the driving level's section: colour = colors[section mod n],
// blended linearly (RGBA) over colorTransitionTime seconds whenever the section changes.
// Decorations along the road, the road's own colour and the level lighting's extra ambient
// colour all share it; each applies the current colour its own way.
//
// A section change during a blend starts the next blend from the colour shown at that
// moment. With no colours the colour is left alone and no blend starts.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace DriveGame {

class DriveLevel;

class SectionColorCycle {
public:
    std::vector<engine::Color> colors;
    float colorTransitionTime = 1;
    engine::Color currentColor = engine::Color::White();
    engine::Color sourceColor = engine::Color::White();
    engine::Color targetColor = engine::Color::White();
    bool isInColorTransition = false;
    float colorTransitionTimer = 0;
    int curMode = 0;

    // The fields before the owner's renderer list: colors ... colorTransitionTimer.
    template <class V>
    void BlendFields(V& v) {
        v("colors", colors);
        v("colorTransitionTime", colorTransitionTime);
        v("currentColor", currentColor);
        v("sourceColor", sourceColor);
        v("targetColor", targetColor);
        v("isInColorTransition", isInColorTransition);
        v("colorTransitionTimer", colorTransitionTimer);
    }

    // At the level's begin: the section's colour at once, no blend. True when there is a
    // colour to apply.
    bool Begin(int section);
    // A blend toward the colour of section id, from the colour shown now.
    void SetMode(int id);
    // One frame: follows a section change and advances the blend. True when the colour
    // changed and must be applied.
    bool Update(int section, float dt);
    // The same, following the driving level's section; nothing happens without a level.
    bool Begin(const DriveLevel* level);
    bool Update(const DriveLevel* level, float dt);

    // Sets the colour property to the current colour on each renderer's own material copy,
    // so templates and other objects keep theirs.
    void ApplyTo(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                 const std::string& property) const;

private:
    engine::Color ColorOf(int section) const;
};

}  // namespace DriveGame

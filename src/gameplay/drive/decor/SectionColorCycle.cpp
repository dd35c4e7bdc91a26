/*
 * Blends from one section's colour to another as the level's section index changes. Begin snaps to
 * a colour, while Update starts and advances blends; a true result tells the caller to push
 * currentColor out through ApplyTo.
 */
#include "gameplay/drive/decor/SectionColorCycle.h"

#include "gameplay/drive/DriveLevel.h"

namespace DriveGame {

// Needs a non-empty list, since n is the divisor; callers check first. With 3 colours, section 4
// gives index 1.
engine::Color SectionColorCycle::ColorOf(int section) const {
    const int n = static_cast<int>(colors.size());
    const int i = ((section % n) + n) % n;  // sections never go below 0; wrap anyway
    return colors[static_cast<size_t>(i)];
}

bool SectionColorCycle::Begin(int section) {
    curMode = section;
    isInColorTransition = false;
    colorTransitionTimer = 0;
    if (colors.empty()) return false;
    currentColor = sourceColor = targetColor = ColorOf(section);
    return true;
}

void SectionColorCycle::SetMode(int id) {
    curMode = id;
    if (colors.empty()) return;
    // Starting from the colour shown now keeps a blend interrupted by another section change from
    // jumping.
    sourceColor = currentColor;
    targetColor = ColorOf(id);
    isInColorTransition = true;
    colorTransitionTimer = 0;
}

bool SectionColorCycle::Update(int section, float dt) {
    if (section != curMode) SetMode(section);
    if (!isInColorTransition) return false;
    colorTransitionTimer += dt;
    // The last step uses exactly 1, so the blend lands on its target, and a zero
    // colorTransitionTime finishes at once without a division.
    float f = 1;
    if (colorTransitionTimer >= colorTransitionTime) {
        isInColorTransition = false;
    } else {
        f = colorTransitionTimer / colorTransitionTime;
    }
    currentColor = engine::Color::LerpUnclamped(sourceColor, targetColor, f);
    return true;
}

bool SectionColorCycle::Begin(const DriveLevel* level) { return level && Begin(level->GetCurrentSectionIndex()); }

bool SectionColorCycle::Update(const DriveLevel* level, float dt) {
    return level && Update(level->GetCurrentSectionIndex(), dt);
}

void SectionColorCycle::ApplyTo(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                                const std::string& property) const {
    for (const auto& ref : renderers)
        if (engine::MeshRenderer* r = ref.Get())
            if (auto m = r->material()) m->SetColor(property, currentColor);
}

}  // namespace DriveGame

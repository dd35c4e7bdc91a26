/*
 * Bundles the font, style and overflow choices that a label hands to TextLayout for measuring and
 * building.
 */
#pragma once
// What a label's layout depends on besides its text (see TextLayout.h).
#include "engine/ui/FontAsset.h"
#include "engine/ui/NamedEnum.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class TextOverflow { Overflow, Truncate, Ellipsis, Masking };
DG_ENUM_NAMES(TextOverflow, {TextOverflow::Overflow, "Overflow"}, {TextOverflow::Truncate, "Truncate"},
              {TextOverflow::Ellipsis, "Ellipsis"}, {TextOverflow::Masking, "Masking"})

struct TextSettings {
    // Borrowed. Without a font, Measure returns zero and Build places nothing.
    FontAsset* font = nullptr;
    const SpriteAtlas* sprites = nullptr;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrapping = true;
    TextOverflow overflow = TextOverflow::Overflow;
    // Multiplies the distance between baselines; a single line's height ignores it.
    float lineSpacing = 1;
};

}  // namespace engine

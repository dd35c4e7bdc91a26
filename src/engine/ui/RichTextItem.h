#pragma once
// One shown character of a label: a code point (or an inline sprite) with the
// colour its tags gave it.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct RichTextItem {
    uint32_t codepoint = 0;  // U+FFFC (RichText::kObjectReplacement) for a sprite
    bool hasColor = false;
    Color color;
    int sprite = -1;
    int source = 0;  // index of the code point in the source text where it starts
};

}  // namespace engine

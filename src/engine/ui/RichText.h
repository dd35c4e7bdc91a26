#pragma once
// The rich-text markup of labels, parsed into one item per shown character:
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>   colours what is between
//   (nested tags stack; a quoted value, <color="#RRGGBB">, is taken as well)
//   <sprite index=N> or <sprite=N>   the sprite at position N of the label's sheet
// Anything else that looks like a tag is shown as it is written, and so is all of
// it when rich text is off (names typed by other players are shown that way).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/RichTextItem.h"

namespace engine {

class RichText {
public:
    static constexpr uint32_t kObjectReplacement = 0xFFFC;
    static std::vector<RichTextItem> Parse(std::string_view text, bool richText);
};

}  // namespace engine

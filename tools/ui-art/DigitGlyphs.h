#pragma once
// The glyph sheet of the HUD's number displays (the combo and the multiplier): the digits
// 0-9 and the times sign, in that order, as sprites named "0".."9" and "x" of one atlas.
// Their list index is the glyph index the displays use (the sign is glyph 10).
//
// Each glyph is a bold, slightly leaning stroke figure: a white face shading to light grey,
// a grey lip below it and a dark outline around both. The image's colour tints the face
// and the lip, and the outline stays dark, so any style colour reads over the road.
#include <nlohmann/json.hpp>

#include "ArtCanvas.h"

namespace uiart {

struct DigitGlyphs {
    static constexpr int kGlyphs = 11;
    // Every cell is this tall, so the glyphs of a number share one baseline.
    static constexpr int kCellHeight = 118;

    struct Sheet {
        ArtCanvas picture;
        nlohmann::json describe;  // the atlas description: the cells in glyph order
    };
    static Sheet Draw();
};

}  // namespace uiart

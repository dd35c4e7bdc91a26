#pragma once
// The interface's shared sprites. Most are white and grey so that an image's colour (the
// style sheet's) tints them; the coin glyph carries its own gold.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ArtCanvas.h"

namespace uiart {

struct UiSprites {
    struct Output {
        std::string path;  // under the UI folder, without extension: "Sprites/Button"
        ArtCanvas picture;
        nlohmann::json describe;  // written beside the picture when not null
    };
    static std::vector<Output> All();

    // Sliced: a rounded face over a darker lip at the bottom.
    static ArtCanvas Button();
    // Sliced: a light rim around a darker inside.
    static ArtCanvas Panel();
    // Sliced: only the upper corners rounded, for tab rows.
    static ArtCanvas Tab();
    // The coin glyph: a gold disc with a rim and a star.
    static ArtCanvas Coin();
    // The coin shop's pack icons: a stack of `coins` coins under a flat one.
    static ArtCanvas CoinPack(int coins);
    // A ring with a fading tail; it turns to show that something loads.
    static ArtCanvas Spinner();
    // The slanted road sign behind the game's name, with its lane dashes.
    static ArtCanvas LogoBadge();
    // Sliced: a capsule with a light rim around a dark, slightly clear inside; tinted, it
    // backs a small label over the scene (the HUD's multiplier).
    static ArtCanvas Pill();
    // A soft round light.
    static ArtCanvas Glow();
    // Button glyphs: two bars; two arrows forward; a screen with a play sign cut out.
    static ArtCanvas IconPause();
    static ArtCanvas IconSkip();
    static ArtCanvas IconVideo();
    static ArtCanvas IconRetry();
    static ArtCanvas IconPlay();
    static ArtCanvas IconLock();
    static ArtCanvas IconDownload();
    // The pointing hand that shows how to steer.
    static ArtCanvas Hand();
};

}  // namespace uiart

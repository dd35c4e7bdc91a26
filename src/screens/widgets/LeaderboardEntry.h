#pragma once
// One row of a leaderboard: rank (a sprite for the first ranks, else the number), the
// player's name and score, the default avatar (photo addresses are not loaded), and the
// background highlighted for the player's own entry. Names are other players' own texts:
// they are shown as written (no rich-text tags) and cut to MAX_NAME_LENGTH characters.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "services/leaderboards/LeaderboardUserScore.h"

class LeaderboardEntry : public engine::Component {
    DG_COMPONENT("LeaderboardEntry")
public:
    static constexpr size_t MAX_NAME_LENGTH = 24;

    engine::Ref<engine::UIImage> backgroundImage;
    engine::Color backgroundHighlightColor = engine::Color::White();
    engine::Color backgroundNormalColor = engine::Color::White();
    std::vector<std::shared_ptr<engine::Sprite>> rankSprites;
    std::shared_ptr<engine::Texture> defaultAvatar;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::UIImage> rankImage;
    engine::Ref<engine::RawImage> avatarImage;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("backgroundImage", backgroundImage);
        v("backgroundHighlightColor", backgroundHighlightColor);
        v("backgroundNormalColor", backgroundNormalColor);
        v("rankSprites", rankSprites);
        v("defaultAvatar", defaultAvatar);
        v("nameText", nameText);
        v("scoreText", scoreText);
        v("rankText", rankText);
        v("rankImage", rankImage);
        v("avatarImage", avatarImage);
    }

    // rank from 0 (the top entry).
    void Setup(int rank, const Orvane::Accounts::LeaderboardUserScore& userScore, bool isHighlight);
    void Clear();
    void SetHighlight(bool value);
    bool IsHighlighted() const { return highlighted; }
    // The name as a row shows it: at most MAX_NAME_LENGTH characters (whole UTF-8
    // characters), an ellipsis marking a cut.
    static std::string ShownName(const std::string& name);

private:
    bool highlighted = false;
};

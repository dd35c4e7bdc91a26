/*
 * Writes one score into the row's widgets or blanks them, so a row can be reused for another
 * player. Setup shows again the parts that Clear hides: avatar, rank sprite and rank number. Name
 * and score are just emptied by Clear and stay active.
 */
#include "screens/widgets/LeaderboardEntry.h"

#include "engine/core/Object.h"

DG_REGISTER_COMPONENT(LeaderboardEntry)

namespace {

void Show(engine::Component* c, bool value) {
    if (c) c->gameObject()->SetActive(value);
}

}  // namespace

std::string LeaderboardEntry::ShownName(const std::string& name) {
    size_t chars = 0, i = 0;
    while (i < name.size()) {
        // Tested at the start of a further character, so a name of exactly 24 is returned whole
        // and one of 25 becomes its first 24 plus the ellipsis. i sits between characters here, so
        // the cut never splits one.
        if (chars == MAX_NAME_LENGTH) return name.substr(0, i) + "\u2026";
        // Continuation bytes (10xxxxxx) belong to the character before them.
        size_t next = i + 1;
        while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) next++;
        i = next;
        chars++;
    }
    return name;
}

void LeaderboardEntry::Setup(int rank, const Orvane::Accounts::LeaderboardUserScore& userScore, bool isHighlight) {
    SetHighlight(isHighlight);
    if (engine::Text* t = nameText.Get()) {
        t->SetRichText(false);
        t->SetText(ShownName(userScore.userName));
    }
    if (engine::Text* t = scoreText.Get()) t->SetText(std::to_string(userScore.score));
    if (engine::RawImage* a = avatarImage.Get()) {
        a->SetTexture(defaultAvatar);
        Show(a, true);
    }
    // Sprite and number exclude each other. With 3 sprites, rank 2 shows the third sprite and rank
    // 3 shows the text "4".
    const bool withSprite = rank >= 0 && static_cast<size_t>(rank) < rankSprites.size();
    if (engine::UIImage* img = rankImage.Get()) {
        img->SetSprite(withSprite ? rankSprites[static_cast<size_t>(rank)] : nullptr);
        Show(img, withSprite);
    }
    if (engine::Text* t = rankText.Get()) {
        t->SetText(withSprite ? "" : std::to_string(rank + 1));
        Show(t, !withSprite);
    }
}

void LeaderboardEntry::Clear() {
    SetHighlight(false);
    if (engine::Text* t = nameText.Get()) t->SetText("");
    if (engine::Text* t = scoreText.Get()) t->SetText("");
    if (engine::Text* t = rankText.Get()) {
        t->SetText("");
        Show(t, false);
    }
    if (engine::UIImage* img = rankImage.Get()) {
        img->SetSprite(nullptr);
        Show(img, false);
    }
    if (engine::RawImage* a = avatarImage.Get()) {
        a->SetTexture(nullptr);
        Show(a, false);
    }
}

void LeaderboardEntry::SetHighlight(bool value) {
    highlighted = value;
    if (engine::UIImage* b = backgroundImage.Get()) b->SetColor(value ? backgroundHighlightColor : backgroundNormalColor);
}

/*
 * One song's button in the leaderboard: Setup fills in the icon and name and stores the callback,
 * and a click hands the stored song to that callback. Setup has to come before a click can select
 * anything.
 */
#include "screens/leaderboard/LeaderboardSongButton.h"

#include "engine/core/Object.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(LeaderboardSongButton)

void LeaderboardSongButton::Awake() {
    screens::OnClick(engine::Ref<engine::Object>(gameObject()), this, &LeaderboardSongButton::OnSelect);
}

void LeaderboardSongButton::Setup(ISongButtonCallback* callback, const SongData& data) {
    // The pointer is used on later clicks, so the callback must outlive the button or be replaced
    // by another Setup; null is allowed.
    songButtonCallback = callback;
    songData = data;
    GameApplication* app = GameApplication::Instance();
    if (engine::RawImage* icon = iconImage.Get()) {
        auto texture = app && !data.iconPath.empty() ? app->GetResourceTexture(data.iconPath) : nullptr;
        // A song without an icon shows none rather than a white square.
        icon->gameObject()->SetActive(texture != nullptr);
        if (texture) icon->SetTexture(texture);
    }
    // A song without a songName shows its name field.
    if (engine::Text* t = nameText.Get()) t->SetText(data.songName.empty() ? data.name : data.songName);
    // A button set up again for another song starts unhighlighted.
    SetHighlight(false);
}

void LeaderboardSongButton::OnSelect() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (songButtonCallback) songButtonCallback->Select(songData);
}

void LeaderboardSongButton::SetHighlight(bool value) {
    highlighted = value;
    if (engine::UIImage* b = backgroundImage.Get()) b->SetColor(value ? highlightColor : normalColor);
}

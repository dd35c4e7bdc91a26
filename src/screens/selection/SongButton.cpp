/*
 * Fills one song row and keeps its action groups in step with what the player owns. Setup stores
 * the song, writes the texts and works out needDownload; UpdateStatus then rebuilds the groups
 * from data, needDownload and ownership. Each group gets a callback that leads to OnButtonClicked,
 * which either asks the row's owner to start the song or updates the row's flags and rebuilds the
 * groups. Because UpdateStatus reads only stored fields, Setup has to run before it.
 */
#include "screens/selection/SongButton.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(SongButton)

void SongButton::Awake() { numActiveActionGroups = 0; }

void SongButton::OnDestroy() { ClearActionGroups(); }

SongButtonActionGroup* SongButton::GetActionGroup(int index) const {
    // With one group in the list, a second price asks for index 1, gets null here and is simply
    // not shown.
    if (index < 0 || static_cast<size_t>(index) >= actionGroups.size()) return nullptr;
    return actionGroups[static_cast<size_t>(index)].Get();
}

bool SongButton::Setup(ISongButtonCallback* callback, const SongData& song, BeatmapDifficulty d) {
    difficulty = d;
    data = song;
    // A row set up again starts with the interstitial on; only a watched reward video turns it
    // off, in OnButtonClicked.
    shouldShowInterstitial = true;
    levelName = song.name;
    GameApplication* app = GameApplication::Instance();
    if (engine::RawImage* icon = iconImage.Get())
        if (app && !song.iconPath.empty()) icon->SetTexture(app->GetResourceTexture(song.iconPath));
    if (engine::UIImage* bg = nameBackgroundImage.Get(); bg && !nameBackgroundDifficultySprites.empty()) {
        const int last = static_cast<int>(nameBackgroundDifficultySprites.size()) - 1;
        // The clamp lets a short sprite list serve every difficulty: with 2 sprites, a difficulty
        // of value 3 uses sprite 1.
        bg->SetSprite(
            nameBackgroundDifficultySprites[static_cast<size_t>(std::clamp(static_cast<int>(d), 0, last))]);
    }
    songButtonCallback = callback;
    score = app ? app->GetHighScore(song, d) : 0;
    if (engine::Text* t = scoreText.Get()) t->SetText(std::to_string(score));
    if (engine::Text* t = songNameText.Get()) t->SetText(song.songName);
    if (engine::Text* t = artistNameText.Get()) t->SetText(song.artistName);
    std::string lower = song.name;
    // tolower is undefined for negative values, so each char goes through unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Bundles are looked up by the lower-case song name, the same key the action group downloads
    // under. Without an app a remote song counts as not yet downloaded.
    needDownload = song.dataPath.location == DataLocation::REMOTE && !(app && app->HasCachedBundle(lower));
    const bool owned = app && app->OwnsSong(song);
    if (owned || song.price.type != PriceType::FREE || !app) {
        UpdateStatus();
        return false;
    }
    // Recorded before UpdateStatus, which asks OwnsSong again and would otherwise treat the free
    // song as locked.
    app->SaveSong(song.id, false);
    UpdateStatus();
    return true;
}

SongButtonActionGroup::Callback SongButton::GroupCallback() {
    // The handle, not a raw pointer, is captured, so a callback that outlives the row does
    // nothing.
    engine::Ref<SongButton> self(this);
    return [self](SongButtonActionGroup::Status status) {
        if (SongButton* b = self.Get()) b->OnButtonClicked(status);
    };
}

void SongButton::UpdateStatus() {
    // This also sets the count back to 0, which the locked branch uses as its next free index.
    ClearActionGroups();
    GameApplication* app = GameApplication::Instance();
    const bool owned = app && app->OwnsSong(data);
    if (owned) {
        if (SongButtonActionGroup* g = GetActionGroup(0)) {
            g->Init(data,
                    needDownload ? SongButtonActionGroup::Status::DOWNLOAD
                                 : SongButtonActionGroup::Status::UNLOCKED,
                    GroupCallback());
            numActiveActionGroups = 1;
        }
    } else {
        // Groups go in from the right end; a price that makes no group takes no place.
        if (InitLockedActionGroup(numActiveActionGroups, data.price)) numActiveActionGroups++;
        // EMPTY means there is no second price, so it is skipped without the warning. If the first
        // price was refused, the count is still 0 and this one takes group 0.
        if (data.price2.type != PriceType::EMPTY && InitLockedActionGroup(numActiveActionGroups, data.price2))
            numActiveActionGroups++;
    }
    screens::Show(normalPanel, owned);
    screens::Show(lockedPanel, !owned);
    // With the default sizes, one group leaves 805 - 190 = 615 for the names and two leave 425.
    const float width = nameBaseWidth - actionGroupWidth * static_cast<float>(numActiveActionGroups);
    for (const auto* r : {&songNameRect, &artistNameRect})
        if (engine::RectTransform* rt = r->Get()) rt->SetSizeDelta({width, rt->sizeDelta().y});
}

void SongButton::ClearActionGroups() {
    // Uninit returns at once on a group that is not in use, so the whole list can be passed over.
    for (const auto& r : actionGroups)
        if (SongButtonActionGroup* g = r.Get()) g->Uninit();
    numActiveActionGroups = 0;
}

bool SongButton::InitLockedActionGroup(int index, const Price& price) {
    SongButtonActionGroup* g = GetActionGroup(index);
    if (!g) return false;
    // A coin price of 0 still makes a group; the player presses it and pays nothing.
    if (price.type == PriceType::COIN && price.Coins() >= 0) {
        g->Init(data, SongButtonActionGroup::Status::LOCKED_COIN, GroupCallback(), price);
        return true;
    }
    if (price.type == PriceType::VIDEO) {
        g->Init(data, SongButtonActionGroup::Status::LOCKED_ADS, GroupCallback(), price);
        return true;
    }
    engine::Log::Warning("[SongButton] \"" + data.name +
                         "\" has a price that unlocks nothing here; no group shows it");
    return false;
}

void SongButton::OnButtonClicked(SongButtonActionGroup::Status status) {
    using Status = SongButtonActionGroup::Status;
    switch (status) {
        case Status::UNLOCKED:
            if (songButtonCallback) songButtonCallback->Select(levelName, difficulty, shouldShowInterstitial);
            break;
        case Status::DOWNLOAD:
            // A group reports DOWNLOAD only once its bundle has arrived, so the rebuild now turns
            // it into a play button.
            needDownload = false;
            UpdateStatus();
            break;
        case Status::LOCKED_ADS:
            // The player has just watched a video for this song, so Select will be told to show no
            // interstitial.
            shouldShowInterstitial = false;
            UpdateStatus();
            break;
        // The group has already taken the coins and saved the song; the row only has to be redrawn
        // as owned.
        case Status::LOCKED_COIN:
            UpdateStatus();
            break;
    }
}

void SongButton::PlayBackgroundSong() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (levelName.empty()) return;
    if (Game* game = Game::Instance()) game->SetBackgroundMusicClip(levelName, true);
}

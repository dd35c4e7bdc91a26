/*
 * Takes one action group from Init, which shows the button for its status and registers the
 * listeners that status needs, to Uninit, which removes the same listeners. In between, the click
 * handlers download, show a video or spend coins, and finished work goes through End to the row's
 * callback. That callback may call Uninit and Init on this very group, so no handler touches its
 * state after End. Both switches go by status, which therefore has to stay unchanged while the
 * group is in use.
 */
#include "screens/selection/SongButtonActionGroup.h"

#include <cctype>

#include "engine/core/Log.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(SongButtonActionGroup)

namespace {

// Gives the key under which a bundle is downloaded, queried and listened to.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// All four buttons are wired once, whatever the status will be, so each handler checks inUse and
// status itself before it acts.
void SongButtonActionGroup::Awake() {
    screens::OnClick(playButtonObject, this, &SongButtonActionGroup::OnPlayClick);
    screens::OnClick(downloadButtonObject, this, &SongButtonActionGroup::OnDownloadClick);
    screens::OnClick(videoButton, this, &SongButtonActionGroup::OnVideoClick);
    screens::OnClick(coinButton, this, &SongButtonActionGroup::OnCoinClick);
}

void SongButtonActionGroup::OnDestroy() { Uninit(); }

// The choice is made by address: shown has to be one of the four members itself, as a copy of the
// handle would match none and hide every button.
void SongButtonActionGroup::ShowOnly(const engine::Ref<engine::Object>& shown) {
    for (const auto* o : {&playButtonObject, &videoButtonObject, &coinButtonObject, &downloadButtonObject})
        screens::Show(*o, o == &shown);
}

void SongButtonActionGroup::ShowError(bool value) { screens::Show(downloadErrorObject, value); }

void SongButtonActionGroup::Init(const SongData& song, Status s, Callback cb, Price p) {
    // Has to run before the fields are overwritten, since Uninit needs the old status and
    // bundleName to remove the old listeners. It also resets data, so song must not refer to this
    // group's own copy.
    if (inUse) Uninit();
    gameObject()->SetActive(true);
    inUse = true;
    data = song;
    status = s;
    callback = std::move(cb);
    price = std::move(p);
    GameApplication* app = GameApplication::Instance();
    Game* game = Game::Instance();
    switch (status) {
        case Status::UNLOCKED:
            ShowOnly(playButtonObject);
            break;
        case Status::DOWNLOAD:
            ShowOnly(downloadButtonObject);
            // Kept in a field because Uninit has to unregister under exactly this name.
            bundleName = Lower(data.name);
            isErrorBundle = app && app->IsErrorBundle(bundleName);
            // A group built while its bundle is already queued or loading picks that state up, so
            // a press does not start it again. A failed bundle counts as failed first, which
            // leaves the button free for the retry.
            isDownloadingBundle = !isErrorBundle && app &&
                                  (app->IsDownloadingBundle(bundleName) || app->IsPendingBundle(bundleName));
            ShowError(isErrorBundle);
            if (engine::UIImage* fill = downloadProgressImage.Get()) fill->SetFillAmount(0);
            if (app) {
                app->RegisterFinishDownloadBundleCallback(bundleName, this,
                                                          &SongButtonActionGroup::SetDownloadResult);
                app->RegisterUpdateDownloadBundleCallback(bundleName, this,
                                                          &SongButtonActionGroup::SetDownloadProgress);
            }
            break;
        case Status::LOCKED_ADS:
            ShowOnly(videoButtonObject);
            // Sets the button's first state; the callback registered next keeps it current. It
            // works only because status was set above.
            UpdateVideoButton();
            if (game) game->RegisterRewardedAdStatusCallback(this, &SongButtonActionGroup::UpdateVideoButton);
            break;
        case Status::LOCKED_COIN:
            ShowOnly(coinButtonObject);
            if (engine::Text* t = coinText.Get()) t->SetText(std::to_string(price.Coins()));
            if (game) game->RegisterCoinChangedCallback(this, &SongButtonActionGroup::OnCoinChanged);
            break;
    }
}

void SongButtonActionGroup::Uninit() {
    // Makes repeated calls harmless: the row's clearing, Init and OnDestroy may each call this for
    // the same group.
    if (!inUse) return;
    inUse = false;
    // On the way from OnDestroy the object is left as it is, but the listeners below are still
    // removed, or they would point at a dead group.
    if (!IsMarkedDestroyed()) gameObject()->SetActive(false);
    GameApplication* app = GameApplication::Instance();
    Game* game = Game::Instance();
    switch (status) {
        case Status::DOWNLOAD:
            if (app) {
                app->UnregisterFinishDownloadBundleCallback(bundleName, this,
                                                            &SongButtonActionGroup::SetDownloadResult);
                app->UnregisterUpdateDownloadBundleCallback(bundleName, this,
                                                            &SongButtonActionGroup::SetDownloadProgress);
            }
            break;
        case Status::LOCKED_ADS:
            if (game)
                game->UnregisterRewardedAdStatusCallback(this, &SongButtonActionGroup::UpdateVideoButton);
            break;
        case Status::LOCKED_COIN:
            if (game) game->UnregisterCoinChangedCallback(this, &SongButtonActionGroup::OnCoinChanged);
            break;
        case Status::UNLOCKED:
            break;
    }
    // With the callback gone, a later End does nothing.
    callback = nullptr;
    data = SongData();
}

void SongButtonActionGroup::End() {
    // The row rebuilds its groups in the callback, this one included: keep it alive here.
    Callback cb = callback;
    if (cb) cb(status);
}

void SongButtonActionGroup::OnPlayClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (inUse && status == Status::UNLOCKED) End();
}

void SongButtonActionGroup::OnDownloadClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    // A press while the bundle is queued or loading is ignored, so one download is not asked for
    // twice.
    if (!inUse || status != Status::DOWNLOAD || isDownloadingBundle) return;
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    // A failed bundle is retried by name alone; a first download also needs the song's data path.
    if (isErrorBundle) {
        isErrorBundle = false;
        ShowError(false);
        app->ReDownloadErrorBundle(bundleName);
    } else {
        app->DownloadBundle(bundleName, data.dataPath.path);
    }
    // A download the queue did not take (no queue, an unsafe name) leaves the button
    // pressable instead of waiting for ever for a completion that never comes.
    isDownloadingBundle = app->IsDownloadingBundle(bundleName) || app->IsPendingBundle(bundleName);
}

void SongButtonActionGroup::SetDownloadProgress(float progress) {
    // Ignores a report that arrives after the group has been given another status.
    if (status != Status::DOWNLOAD) return;
    if (engine::UIImage* fill = downloadProgressImage.Get()) fill->SetFillAmount(progress);
}

void SongButtonActionGroup::SetDownloadResult(bool result) {
    if (status != Status::DOWNLOAD) return;
    if (engine::UIImage* fill = downloadProgressImage.Get()) fill->SetFillAmount(0);
    // Cleared before End, because the row may set this group up anew inside the callback and that
    // state must not be overwritten afterwards.
    isDownloadingBundle = false;
    if (result) {
        End();
    } else {
        // The group stays in use and listening, and the next press takes the retry branch of
        // OnDownloadClick.
        isErrorBundle = true;
        ShowError(true);
    }
}

void SongButtonActionGroup::UpdateVideoButton() {
    if (status != Status::LOCKED_ADS) return;
    Game* game = Game::Instance();
    // Without a Game there is nothing to show a video, so the button is greyed out.
    if (engine::Button* b = videoButton.Get()) b->SetInteractable(game && game->HasRewardedAds());
}

void SongButtonActionGroup::OnVideoClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    Game* game = Game::Instance();
    // Availability is asked again here, as it may have changed since the button was last updated.
    if (!inUse || status != Status::LOCKED_ADS || !game || !game->HasRewardedAds()) return;
    // Stops a second press from asking for another video while this one is on its way.
    if (engine::Button* b = videoButton.Get()) b->SetInteractable(false);
    engine::Ref<SongButtonActionGroup> self(this);
    // Copied out of data, which Uninit resets, so the reward can still be saved when the row has
    // moved on.
    const int id = data.id;
    game->ShowRewardedVideo(
        [self, id] {
            // The video was watched: the song is the player's even if the row went meanwhile.
            if (GameApplication* app = GameApplication::Instance()) app->SaveSong(id, true);
            if (SongButtonActionGroup* g = self.Get()) g->End();
        },
        [self] {
            if (SongButtonActionGroup* g = self.Get()) g->UpdateVideoButton();
        });
}

void SongButtonActionGroup::OnCoinClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (!inUse || status != Status::LOCKED_COIN) return;
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    const int amount = price.Coins();
    // Exactly enough is enough: 100 coins against a price of 100 leaves 0. The balance is read at
    // each press, so coins bought in the shop count the next time.
    if (app->GetCoinAmount() >= amount) {
        app->AddCoin(-amount, true);
        // Saved before End, since the row asks OwnsSong in the callback to decide what to show.
        app->SaveSong(data.id, true);
        End();
        return;
    }
    if (UIManager* views = UIManager::Instance()) views->PushView("UI/Views/Shop", UILayer::FOREGROUND);
}

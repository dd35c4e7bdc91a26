/*
 * Drives the win screen with two separate state machines. State guards the coin reward and, on
 * reaching NEXT, swaps the details for the leaderboard area and the next song. ScoreStatus starts
 * when the coins are taken or a login finishes, and Update polls it from score upload to board
 * request to finish. Init must fill in the song and score before either one uses them. Answers
 * from videos, ads and the login view arrive through handles, so they do nothing to a view that
 * has gone.
 */
#include "screens/result/WinView.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "screens/login/LoginView.h"
#include "services/accounts/AccountManager.h"
#include "services/promo/CrossPromo.h"
#include "shell/binding/Context.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(WinView)

namespace {

constexpr const char* TAG = "[WinView] ";

bool SignedIn() {
    auto* accounts = Orvane::Accounts::AccountManager::Instance();
    return accounts && accounts->HasLoggedIn();
}

}  // namespace

void WinView::Awake() {
    UIView::Awake();
    screens::OnClick(normalCoinButton, this, &WinView::OnGainNormalCoin);
    screens::OnClick(videoCoinButton, this, &WinView::OnGainVideoCoin);
    screens::OnClick(retryButton, this, &WinView::Retry);
    screens::OnClick(backButton, this, &WinView::Back);
    screens::OnClick(settingsButton, this, &WinView::OpenSettings);
    screens::OnClick(signInButton, this, &WinView::SignIn);
}

// Undoes the registration made in OnLoaded. That one was made with a plain pointer to this view,
// so it must not outlive it.
void WinView::OnDestroy() {
    if (Game* game = Game::Instance())
        game->UnregisterRewardedAdStatusCallback(this, &WinView::OnRewardedVideoLoaded);
    UIView::OnDestroy();
}

void WinView::OnLoaded() {
    Game* game = Game::Instance();
    if (game) {
        MusicStartTime = game->GetMusicStopTime();
        game->PlayBackgroundMusicClip(static_cast<float>(MusicStartTime));
    }
    scoreStatus = ScoreStatus::IDLE;
    state = State::REWARD;
    // Sets the video button from the current ad state at once, without waiting for the first
    // status callback.
    OnRewardedVideoLoaded();
    if (game) game->RegisterRewardedAdStatusCallback(this, &WinView::OnRewardedVideoLoaded);
}

void WinView::OnRewardedVideoLoaded() {
    Game* game = Game::Instance();
    if (engine::Button* b = videoCoinButton.Get()) b->SetInteractable(game && game->HasRewardedAds());
}

void WinView::SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = t.Get()) text->SetText(value);
}

void WinView::ShowLeaderboard(bool value) {
    screens::Show(leaderboardObject, value);
    screens::Show(noLeaderboardObject, !value);
    hasLeaderboard = value;
}

// Copies the song out of the catalogue, so later steps do not depend on the catalogue's pointer.
// An unknown song leaves an empty record with hasSong false, which keeps the score from being
// stored or uploaded. If the level is not a Music::Level, the score and the result texts stay as
// they were.
void WinView::Init(Base::Level* level, bool interstitial) {
    showInterstitial = interstitial;
    GameApplication* app = GameApplication::Instance();
    const std::string levelName = app ? app->GetLevelName() : std::string();
    const SongData* song = app ? app->GetSongData(levelName) : nullptr;
    hasSong = song != nullptr;
    songData = song ? *song : SongData();
    if (!song)
        engine::Log::Error(std::string(TAG) + "no song \"" + levelName +
                           "\" in the catalogue: its score is not kept");
    scoreStatus = ScoreStatus::IDLE;
    ShowLeaderboard(SignedIn());
    if (Leaderboard* board = leaderboard.Get(); board && hasLeaderboard) board->Clear();
    SetText(nameText, songData.songName);
    if (auto* music = dynamic_cast<Music::Level*>(level)) {
        score = music->GetScore();
        if (ScoreDisplay* d = scoreDisplay.Get()) d->SetNumber(score);
        SetText(accuracyText, std::to_string(music->GetAccuracyPercentage()) + "%");
        SetText(maxComboText, std::to_string(music->GetMaxCombo()) + "x");
        SetText(hitCountText, std::to_string(music->GetHitTargetCount()) + "x");
        SetText(missCountText, std::to_string(music->GetMissTargetCount()) + "x");
        SetText(gradeText, GetGradeText(music->GetGrade()));
    }
    // Stored before UpdateBestScore reads the high score, so that this run can count towards it.
    if (app && song) app->UpdateLocalScore(*song, app->GetActiveDifficulty(), score);
    UpdateBestScore();
}

std::string WinView::GetGradeText(Music::Level::Grade grade) {
    using G = Music::Level::Grade;
    switch (grade) {
        case G::D:
            return "D";
        case G::C:
            return "C";
        case G::B:
            return "B";
        case G::A:
            return "A";
        case G::S:
            return "S";
        case G::SS:
            return "SS";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new grade is not handled.
    return "";
}

void WinView::UpdateBestScore() {
    GameApplication* app = GameApplication::Instance();
    bestScore = app && hasSong ? app->GetHighScore(songData, app->GetActiveDifficulty()) : 0;
    engine::Text* t = bestScoreText.Get();
    if (!t) return;
    // Zero means no best score, or no song to look one up for, so the text is hidden instead of
    // showing 0.
    if (bestScore <= 0) {
        t->gameObject()->SetActive(false);
        return;
    }
    t->gameObject()->SetActive(true);
    if (!Context::Scratch || !Context::Root) return;
    // The score has to be in the scratch context before the template is processed, since the
    // template gets its value from there.
    Context::Scratch->SetData("score", ContextObject(bestScore));
    t->SetText(Context::Root->Process(screens::TextTemplate("BEST_SCORE")));
}

void WinView::OnGainNormalCoin() {
    // Also refuses while a video plays, so the plain coins and the multiplied ones cannot both be
    // taken.
    if (state != State::REWARD) return;
    if (GameApplication* app = GameApplication::Instance())
        app->AddCoin(app->GetGameParams().levelCoin, true);
    SetState(State::NEXT);
}

// Locks the reward while the video runs, and pays only when it succeeds. With a levelCoin of 50
// and a multiplier of 3, for example, it adds 150 where the normal button adds 50.
void WinView::OnGainVideoCoin() {
    if (state != State::REWARD) return;
    if (engine::Button* b = videoCoinButton.Get()) b->SetInteractable(false);
    Game* game = Game::Instance();
    if (!game || !game->HasRewardedAds()) return;
    // Set before the video is requested, because both handlers act only in WAIT_REWARD and might
    // answer from inside the call.
    state = State::WAIT_REWARD;
    engine::Ref<WinView> self(this);
    game->ShowRewardedVideo(
        [self] {
            WinView* v = self.Get();
            // Whichever answer comes first leaves WAIT_REWARD, so a second one is dropped and the
            // coins are added once.
            if (!v || v->state != State::WAIT_REWARD) return;
            if (GameApplication* app = GameApplication::Instance()) {
                const GameParams& p = app->GetGameParams();
                app->AddCoin(p.levelCoin * p.levelVideoCoinMultiplier, true);
            }
            v->SetState(State::NEXT);
        },
        [self] {
            WinView* v = self.Get();
            if (!v || v->state != State::WAIT_REWARD) return;
            // The tap switched the button off; this turns it on again if another video is
            // available.
            v->OnRewardedVideoLoaded();
            v->state = State::REWARD;
        });
}

// Only the move to NEXT changes the screen. Setting the same state again does nothing, so the
// upload and the next-song setup are not repeated.
void WinView::SetState(State value) {
    if (value == state) return;
    state = value;
    if (state != State::NEXT) return;
    screens::Show(detailGroup, false);
    screens::Show(leaderboardGroup, true);
    if (hasLeaderboard) SetScoreStatus(ScoreStatus::UPLOAD_SCORE);
    screens::Show(rewardGroup, false);
    GameApplication* app = GameApplication::Instance();
    const std::string next = app ? app->GetNextLevelName() : std::string();
    const SongData* song = app && !next.empty() ? app->GetSongData(next) : nullptr;
    // The end group also appears when the campaign names a next level that the catalogue does not
    // hold.
    screens::Show(endGroup, !song);
    screens::Show(nextGroup, song != nullptr);
    if (!song) return;
    if (SongButton* b = nextSongButton.Get()) {
        // A free next song is owned from here on, as it is from its row in the list.
        if (b->Setup(this, *song, song->GetValidDifficulty(app->GetActiveDifficulty()))) app->UploadData();
    }
}

// Enters a status and starts its work; Update decides when to move on. The loading panel covers
// UPLOAD_SCORE and REQUEST_LEADERBOARD and is hidden again on FINISH. Setting the current status
// again is ignored, so a running request is not started twice.
void WinView::SetScoreStatus(ScoreStatus value) {
    if (value == scoreStatus) return;
    scoreStatus = value;
    SetLoading(scoreStatus == ScoreStatus::UPLOAD_SCORE || scoreStatus == ScoreStatus::REQUEST_LEADERBOARD);
    GameApplication* app = GameApplication::Instance();
    const BeatmapDifficulty d = app ? app->GetActiveDifficulty() : BeatmapDifficulty::NORMAL;
    if (scoreStatus == ScoreStatus::UPLOAD_SCORE) {
        // A song the catalogue does not know has no board to send to.
        if (app && hasSong) uploadScoreRequest = app->UpdateRemoteScore(songData, d, score);
    } else if (scoreStatus == ScoreStatus::REQUEST_LEADERBOARD) {
        if (Leaderboard* board = leaderboard.Get(); board && hasSong)
            board->Request(Leaderboard::LeaderboardType::GLOBAL, songData.GetLeaderboardPath(d));
    }
}

void WinView::Update() {
    if (scoreStatus == ScoreStatus::UPLOAD_SCORE) {
        // A missing request counts as done, so an unknown song passes through to the next status
        // instead of waiting forever.
        if (uploadScoreRequest && !uploadScoreRequest->IsDone()) return;
        uploadScoreRequest.reset();
        // Read again after the upload, in case the stored high score has changed by then.
        UpdateBestScore();
        SetScoreStatus(ScoreStatus::REQUEST_LEADERBOARD);
    } else if (scoreStatus == ScoreStatus::REQUEST_LEADERBOARD) {
        Leaderboard* board = leaderboard.Get();
        // Without a board object there is nothing to wait for, and the loading panel is released.
        if (!board || !board->IsRequesting()) SetScoreStatus(ScoreStatus::FINISH);
    }
}

void WinView::SetLoading(bool value) { screens::Show(loadingPanel, value); }

void WinView::Select(const std::string&, BeatmapDifficulty difficulty, bool interstitial) {
    // Only the upload blocks the next song; a board request still running does not.
    if (scoreStatus == ScoreStatus::UPLOAD_SCORE) return;
    // The caller can veto the ad but not bring it back: true with false gives false, and a false
    // from Init stays false.
    showInterstitial = showInterstitial && interstitial;
    NextLevel(difficulty);
}

void WinView::NextLevel(BeatmapDifficulty difficulty) {
    engine::Resources::UnloadUnusedAssets();
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    // Taken before NextLevel, because only a change from false to true across that call shows that
    // the registration happened just now.
    const bool wasRegistered = app->HasRegisteredPN();
    // False means there is no level to go on to, so the player returns to the list without an ad.
    if (!app->NextLevel()) {
        BackToPlaylist();
        return;
    }
    // The push registration's own prompt just came up: no ad on top of it.
    if (!wasRegistered && app->HasRegisteredPN()) showInterstitial = false;
    Game* game = Game::Instance();
    if (showInterstitial && game) {
        engine::Ref<WinView> self(this);
        // The level loads only once the ad has reported back; the difficulty is captured by value
        // because this call has long returned by then.
        game->ShowInterstitial([self, difficulty] {
            if (WinView* v = self.Get()) v->NextLevelInternal(difficulty);
        });
        return;
    }
    NextLevelInternal(difficulty);
}

void WinView::NextLevelInternal(BeatmapDifficulty difficulty) {
    if (GameApplication* app = GameApplication::Instance()) app->SetActiveDifficulty(difficulty);
    if (Game* game = Game::Instance()) game->LoadLevel(true, this);
}

// Unlike NextLevel, this does not advance the campaign or touch the difficulty, so the same level
// loads again.
void WinView::Retry() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    Game* game = Game::Instance();
    if (showInterstitial && game) {
        engine::Ref<WinView> self(this);
        game->ShowInterstitial([self] {
            if (WinView* v = self.Get()) v->RetryInternal();
        });
        return;
    }
    RetryInternal();
}

void WinView::RetryInternal() {
    if (Game* game = Game::Instance()) game->LoadLevel(true, this);
}

void WinView::Back() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    GameApplication* app = GameApplication::Instance();
    screens::SendEvent("main_menu", app ? app->GetLevelName() : std::string());
    BackToPlaylist();
}

void WinView::BackToPlaylist() {
    if (Game* game = Game::Instance()) game->BackToPlaylist(this);
}

void WinView::OpenSettings() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (UIManager* views = UIManager::Instance()) views->PushView("UI/Views/Settings", UILayer::FOREGROUND);
}

void WinView::SignIn() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    UIManager* views = UIManager::Instance();
    if (!views) return;
    engine::Ref<WinView> self(this);
    views->PushView("UI/Views/Login2", UILayer::FOREGROUND, [self](UIView* view) {
        if (WinView* w = self.Get()) w->OnLoginLoaded(view);
    });
}

void WinView::OnLoginLoaded(UIView* view) {
    auto* login = dynamic_cast<LoginView*>(view);
    if (!login) return;
    engine::Ref<WinView> self(this);
    // A login view with an end callback leaves its closing to that callback, so it is closed
    // directly when the win screen has gone.
    login->Init([self](LoginView* v) {
        if (WinView* w = self.Get())
            w->OnLoginFinished(v);
        else
            v->OnClose();
    });
}

void WinView::OnLoginFinished(UIView* loginView) {
    if (loginView) loginView->OnClose();
    // The login view also ends on a cancel, so the account state decides, not the fact that it
    // ended.
    if (hasLeaderboard || !SignedIn()) return;
    ShowLeaderboard(true);
    if (Leaderboard* board = leaderboard.Get()) board->Clear();
    if (scoreStatus == ScoreStatus::IDLE) SetScoreStatus(ScoreStatus::UPLOAD_SCORE);
}

// Cancels both the upload and the board request before the flow moves on, so neither keeps running
// for a screen that is leaving.
void WinView::OnUnloaded() {
    if (uploadScoreRequest) uploadScoreRequest->Cancel();
    uploadScoreRequest.reset();
    if (Leaderboard* board = leaderboard.Get()) board->Cancel();
    // Resumes the flow controller once, as callers of this screen have always had it.
    if (Game* game = Game::Instance()) game->ResumeGame();
}

void WinView::OnShown() { UpdateCrossPromoButton(); }

void WinView::UpdateCrossPromoButton() {
    CrossPromoButton* tile = crossPromoButton.Get();
    Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance();
    // Needs both the tile and the promotion service; with either missing the tile is left as it
    // is.
    if (tile && promo) promo->UpdateButton(*tile, true);
}

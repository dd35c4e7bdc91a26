#pragma once
// The win screen ("UI/Views/Win", pushed by the flow controller after a won level): the
// song, score, accuracy, best combo, hits, misses and grade; the level's coins, multiplied
// when the player watches a reward video; then the next song of the campaign (or the end
// of it), retry, the way back to the song list and the settings. The menu music goes on
// from where the level stopped the song.
//
// Signed in, the score goes up to the song's board once the coins are taken, and the board
// is shown; the next song waits while the upload runs. Not signed in, the board's place holds
// the sign-in prompt, whose button opens the login view; signing in there shows the board and
// uploads the score at once.
//
// State: REWARD (the coin choice is open) -> WAIT_REWARD (a video plays; back to REWARD
// when it fails) -> NEXT (coins taken, the next-song area shown).
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/WinScreen.h"
#include "gameplay/music/Level.h"
#include "screens/hud/ScoreDisplay.h"
#include "screens/selection/SongButton.h"
#include "screens/widgets/CrossPromoButton.h"
#include "screens/widgets/Leaderboard.h"
#include "services/accounts/AccountRequest.h"
#include "shell/catalogue/SongData.h"
#include "shell/views/UIView.h"

class WinView : public UIView, public WinScreen, public SongButton::ISongButtonCallback {
    DG_COMPONENT("WinView")
public:
    engine::Ref<CrossPromoButton> crossPromoButton;
    enum class State : int32_t { REWARD = 0, WAIT_REWARD = 1, NEXT = 2 };
    enum class ScoreStatus : int32_t { IDLE = 0, UPLOAD_SCORE = 1, REQUEST_LEADERBOARD = 2, FINISH = 3 };

    // The song position at which the level stopped its music.
    static inline double MusicStartTime = 0;

    engine::Ref<ScoreDisplay> scoreDisplay;
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<SongButton> nextSongButton;
    engine::Ref<engine::Object> nextGroup;
    engine::Ref<engine::Object> endGroup;
    engine::Ref<engine::Object> rewardGroup;
    engine::Ref<engine::Button> normalCoinButton;
    engine::Ref<engine::Button> videoCoinButton;
    engine::Ref<engine::Object> detailGroup;
    engine::Ref<engine::Object> leaderboardGroup;
    engine::Ref<engine::Object> leaderboardObject;
    engine::Ref<engine::Object> noLeaderboardObject;
    engine::Ref<Leaderboard> leaderboard;
    engine::Ref<engine::Object> loadingPanel;
    engine::Ref<engine::Text> hitCountText;
    engine::Ref<engine::Text> missCountText;
    engine::Ref<engine::Text> accuracyText;
    engine::Ref<engine::Text> maxComboText;
    engine::Ref<engine::Text> gradeText;
    engine::Ref<engine::Object> retryButton;
    engine::Ref<engine::Object> backButton;
    engine::Ref<engine::Object> settingsButton;
    engine::Ref<engine::Object> signInButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("crossPromoButton", crossPromoButton);
        v("scoreDisplay", scoreDisplay);
        v("bestScoreText", bestScoreText);
        v("nameText", nameText);
        v("nextSongButton", nextSongButton);
        v("nextGroup", nextGroup);
        v("endGroup", endGroup);
        v("rewardGroup", rewardGroup);
        v("normalCoinButton", normalCoinButton);
        v("videoCoinButton", videoCoinButton);
        v("detailGroup", detailGroup);
        v("leaderboardGroup", leaderboardGroup);
        v("leaderboardObject", leaderboardObject);
        v("noLeaderboardObject", noLeaderboardObject);
        v("leaderboard", leaderboard);
        v("loadingPanel", loadingPanel);
        v("hitCountText", hitCountText);
        v("missCountText", missCountText);
        v("accuracyText", accuracyText);
        v("maxComboText", maxComboText);
        v("gradeText", gradeText);
        v("retryButton", retryButton);
        v("backButton", backButton);
        v("settingsButton", settingsButton);
        v("signInButton", signInButton);
    }

    void Awake() override;
    // Fills the tile with the next promotion each time the screen shows.
    void OnShown() override;
    void UpdateCrossPromoButton();
    void OnDestroy() override;
    void OnLoaded() override;
    void OnUnloaded() override;
    void Update() override;

    void Init(Base::Level* level, bool showInterstitial) override;
    void OnGainNormalCoin();
    void OnGainVideoCoin();
    void Retry();
    void Back();
    void OpenSettings();
    // Pushes "UI/Views/Login2"; once it ends, OnLoginFinished.
    void SignIn();
    void OnLoginLoaded(UIView* view);
    // Closes the login view; a player now signed in sees the board, and the score goes up
    // when no upload has started yet.
    void OnLoginFinished(UIView* loginView);
    void Select(const std::string& levelName, BeatmapDifficulty difficulty, bool showInterstitial) override;
    void NextLevel(BeatmapDifficulty difficulty);
    void NextLevelInternal(BeatmapDifficulty difficulty);
    void RetryInternal();
    void BackToPlaylist();
    void SetState(State value);
    void SetScoreStatus(ScoreStatus value);
    void UpdateBestScore();
    void SetLoading(bool value);
    void OnRewardedVideoLoaded();
    static std::string GetGradeText(Music::Level::Grade grade);

    State GetState() const { return state; }
    ScoreStatus GetScoreStatus() const { return scoreStatus; }
    int GetScore() const { return score; }
    int GetBestScore() const { return bestScore; }
    bool HasLeaderboard() const { return hasLeaderboard; }
    bool ShowsInterstitial() const { return showInterstitial; }
    const SongData* GetSongData() const { return hasSong ? &songData : nullptr; }

private:
    void ShowLeaderboard(bool value);
    void SetText(const engine::Ref<engine::Text>& t, const std::string& value);

    ScoreStatus scoreStatus = ScoreStatus::IDLE;
    bool showInterstitial = true;
    State state = State::REWARD;
    bool hasLeaderboard = false;
    SongData songData;
    bool hasSong = false;
    int score = 0;
    int bestScore = 0;
    Orvane::Accounts::AccountRequest::Ptr uploadScoreRequest;
};

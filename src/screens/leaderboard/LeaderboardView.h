#pragma once
// The leaderboard screen ("UI/Views/Leaderboard", from the level selection's leaderboard
// button): the songs of the level list on the left; on the right the chosen song's row (play
// or unlock), its difficulty tabs, the global and friends buttons and the board, or a sign-in
// prompt while the player is not signed in. The song and difficulty shown last are kept for
// the rest of the run; the song's music plays while it is shown. Playing from the row closes
// the screen and has the level selection start the song. With an empty level list the
// screen stays empty and asks for no board.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "screens/leaderboard/LeaderboardSongScrollView.h"
#include "screens/leaderboard/LeaderboardTypeButton.h"
#include "screens/selection/DifficultyPanel.h"
#include "screens/selection/SongButton.h"
#include "screens/widgets/Leaderboard.h"
#include "shell/catalogue/BeatmapDifficulty.h"
#include "shell/views/UIView.h"

class LeaderboardView : public UIView,
                        public DifficultyPanel::IDifficultyPanelCallback,
                        public SongButton::ISongButtonCallback {
    DG_COMPONENT("LeaderboardView")
public:
    static constexpr const char* LOGIN_VIEW = "UI/Views/Login2";

    engine::Ref<LeaderboardSongScrollView> songScrollView;
    engine::Ref<engine::Object> leaderboardObject;
    engine::Ref<engine::Object> noLeaderboardObject;
    engine::Ref<Leaderboard> leaderboard;
    std::vector<engine::Ref<LeaderboardTypeButton>> typeButtons;
    // The song row is made from its template under its root when the screen loads.
    std::shared_ptr<engine::Template> songButtonTemplate;
    engine::Ref<engine::Object> songButtonRoot;
    engine::Ref<DifficultyPanel> difficultyPanel;
    engine::Ref<engine::Object> loadingPanel;
    engine::Ref<engine::Object> signInButton;
    engine::Ref<engine::Object> closeButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("songScrollView", songScrollView);
        v("leaderboardObject", leaderboardObject);
        v("noLeaderboardObject", noLeaderboardObject);
        v("leaderboard", leaderboard);
        v("typeButtons", typeButtons);
        v("songButtonTemplate", songButtonTemplate);
        v("songButtonRoot", songButtonRoot);
        v("difficultyPanel", difficultyPanel);
        v("loadingPanel", loadingPanel);
        v("signInButton", signInButton);
        v("closeButton", closeButton);
    }

    void Awake() override;
    void OnDestroy() override;
    void OnLoaded() override;
    void OnUnloaded() override;
    void Update() override;

    // Called by the opener once the view is loaded.
    void Init();
    void SelectSong(const SongData& songData);
    void SelectType(Leaderboard::LeaderboardType type);
    void SelectDifficulty(BeatmapDifficulty difficulty) override;
    void Select(const std::string& levelName, BeatmapDifficulty difficulty, bool showInterstitial) override;
    void SignIn();
    // The login view's end: closes it and, now signed in, shows and loads the board.
    void OnLoginFinished(UIView* loginView);
    void Request(const SongData& songData, BeatmapDifficulty difficulty);
    void SetLoading(bool value);
    void UpdateTypeButtonHighlight();

    static void SetLastLevelName(std::string value) { lastLevelName = std::move(value); }
    static void SetLastDifficulty(BeatmapDifficulty d) { lastDifficulty = d; }
    static const std::string& GetLastLevelName() { return lastLevelName; }
    static BeatmapDifficulty GetLastDifficulty() { return lastDifficulty; }

    bool HasLeaderboard() const { return hasLeaderboard; }
    bool IsLoading() const { return isLoading; }
    Leaderboard::LeaderboardType GetLeaderboardType() const { return leaderboardType; }
    SongButton* GetSongButton() const { return songButton.Get(); }

private:
    const SongData* LastSong() const;
    void ShowBoard();
    void ShowSong(const SongData& song);

    static inline std::string lastLevelName;
    static inline BeatmapDifficulty lastDifficulty = BeatmapDifficulty::NORMAL;

    engine::Ref<SongButton> songButton;
    bool hasLeaderboard = false;
    Leaderboard::LeaderboardType leaderboardType = Leaderboard::LeaderboardType::GLOBAL;
    bool isLoading = false;
};

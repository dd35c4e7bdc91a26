#pragma once
// The main menu ("UI/Views/LevelSelection"): the difficulty tabs, the song list for the
// chosen difficulty, the coin balance, and buttons for the settings, the leaderboard screen
// and a reward video worth coins. A song is started from a row through the flow
// controller's solo start, which closes this view as it loads the level. Another screen
// that wants a song started from here writes its name with SetAutoPlayLevel: it starts on
// this view's next frame.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "screens/selection/DifficultyPanel.h"
#include "screens/selection/LevelScrollView.h"
#include "shell/catalogue/BeatmapDifficulty.h"
#include "shell/views/UIView.h"

class LevelSelectionView : public UIView, public DifficultyPanel::IDifficultyPanelCallback {
    DG_COMPONENT("LevelSelectionView")
public:
    engine::Ref<LevelScrollView> levelScrollView;
    engine::Ref<DifficultyPanel> difficultyPanel;
    engine::Ref<engine::Object> settingsButton;
    engine::Ref<engine::Object> leaderboardButton;
    engine::Ref<engine::Object> videoCoinButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("levelScrollView", levelScrollView);
        v("difficultyPanel", difficultyPanel);
        v("settingsButton", settingsButton);
        v("leaderboardButton", leaderboardButton);
        v("videoCoinButton", videoCoinButton);
    }

    void Awake() override;
    void OnDestroy() override;
    void OnLoaded() override;
    void Update() override;

    void SelectDifficulty(BeatmapDifficulty difficulty) override;
    void StartLevel(const std::string& levelName);
    void OpenSettings();
    void OpenLeaderboard();
    // Coins for a watched reward video; nothing while none is available.
    void AddVideoCoin();
    void SetAutoPlayLevel(const std::string& levelName) { autoPlayLevel = levelName; }

    BeatmapDifficulty GetActiveDifficulty() const { return activeDifficulty; }
    // The difficulties any song of the catalogue offers (bit n: difficulty n).
    static int BuildDifficultyMask();

private:
    BeatmapDifficulty activeDifficulty = BeatmapDifficulty::NORMAL;
    std::string autoPlayLevel;
};

#pragma once
// The main menu ("UI/Views/LevelSelection"): the difficulty tabs, the song list for the
// chosen difficulty, the coin balance, the car carousel with a button that unlocks the
// shown car or opens its customisation, and buttons for the settings, the garage, the
// leaderboard screen and a reward video worth coins. Scrolling onto a car the player may
// drive makes it the active car at once. A song is started from a row through the flow
// controller's solo start, which closes this view as it loads the level. Another screen
// that wants a song started from here writes its name with SetAutoPlayLevel: it starts on
// this view's next frame.
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "flow/garage/LevelSelectionGarage.h"
#include "screens/selection/CarDisplayScroll.h"
#include "screens/selection/DifficultyPanel.h"
#include "screens/selection/LevelScrollView.h"
#include "screens/shop/UnlockButton.h"
#include "shell/catalogue/BeatmapDifficulty.h"
#include "shell/catalogue/CarData.h"
#include "shell/views/UIView.h"

class LevelSelectionView : public UIView, public DifficultyPanel::IDifficultyPanelCallback {
    DG_COMPONENT("LevelSelectionView")
public:
    engine::Ref<LevelScrollView> levelScrollView;
    engine::Ref<DifficultyPanel> difficultyPanel;
    engine::Ref<engine::Object> settingsButton;
    engine::Ref<engine::Object> leaderboardButton;
    engine::Ref<engine::Object> videoCoinButton;
    std::shared_ptr<engine::Template> garageTemplate;
    engine::Ref<engine::Object> customizeButton;
    engine::Ref<UnlockButton> unlockButton;
    engine::Ref<CarDisplayScroll> carDisplayScroll;
    engine::Ref<engine::Object> garageButton;
    engine::Ref<engine::Object> nextCarButton;
    engine::Ref<engine::Object> prevCarButton;

    // Where the carousel stands: away from the level scene.
    static constexpr engine::Vec3 CAROUSEL_POSITION{1000, 0, 0};

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("levelScrollView", levelScrollView);
        v("difficultyPanel", difficultyPanel);
        v("settingsButton", settingsButton);
        v("leaderboardButton", leaderboardButton);
        v("videoCoinButton", videoCoinButton);
        v("garageTemplate", garageTemplate);
        v("customizeButton", customizeButton);
        v("unlockButton", unlockButton);
        v("carDisplayScroll", carDisplayScroll);
        v("garageButton", garageButton);
        v("nextCarButton", nextCarButton);
        v("prevCarButton", prevCarButton);
    }

    void Awake() override;
    void OnDestroy() override;
    void OnLoaded() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnUnloaded() override;
    void Update() override;

    void SelectDifficulty(BeatmapDifficulty difficulty) override;
    void StartLevel(const std::string& levelName);
    void OpenSettings();
    void OpenLeaderboard();
    // Coins for a watched reward video; nothing while none is available.
    void AddVideoCoin();
    void SetAutoPlayLevel(const std::string& levelName) { autoPlayLevel = levelName; }
    void NextCar();
    void PrevCar();
    void OpenGarage();
    void OpenGarageCustomize();
    // The unlock button's callback once the shown car's price was taken.
    void UnlockCar();
    void UnlockCar(const std::string& carName);
    void SelectCar(const std::string& carName);
    static bool HasCar(const CarData& car);

    DriveGame::LevelSelectionGarage* GetGarage() const { return garage.Get(); }
    const std::string& GetCurrentCarName() const { return currentCarName; }

    BeatmapDifficulty GetActiveDifficulty() const { return activeDifficulty; }
    // The difficulties any song of the catalogue offers (bit n: difficulty n).
    static int BuildDifficultyMask();

private:
    void UpdateUnlockButton();

    engine::Ref<DriveGame::LevelSelectionGarage> garage;
    std::string currentCarName;
    BeatmapDifficulty activeDifficulty = BeatmapDifficulty::NORMAL;
    std::string autoPlayLevel;
};

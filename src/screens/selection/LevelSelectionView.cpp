/*
 * Connects the difficulty tabs, the song list, the car carousel and the menu buttons to the game
 * flow. OnLoaded settles the difficulty and creates the garage set, activation and deactivation
 * switch that set on and off, and OnUnloaded destroys it. In between, Update feeds the scroll
 * position to the garage and reads back the active car's name. currentCarName ties the car side
 * together: SelectCar acts only when it changes, and the unlock and customise buttons follow it.
 */
#include "screens/selection/LevelSelectionView.h"

#include "engine/core/World.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/CarOwnership.h"
#include "screens/common/ScreenLinks.h"
#include "screens/garage/GarageView.h"
#include "screens/leaderboard/LeaderboardView.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(LevelSelectionView)

void LevelSelectionView::Awake() {
    UIView::Awake();
    screens::OnClick(settingsButton, this, &LevelSelectionView::OpenSettings);
    screens::OnClick(leaderboardButton, this, &LevelSelectionView::OpenLeaderboard);
    screens::OnClick(videoCoinButton, this, &LevelSelectionView::AddVideoCoin);
    screens::OnClick(garageButton, this, &LevelSelectionView::OpenGarage);
    screens::OnClick(customizeButton, this, &LevelSelectionView::OpenGarageCustomize);
    screens::OnClick(nextCarButton, this, &LevelSelectionView::NextCar);
    screens::OnClick(prevCarButton, this, &LevelSelectionView::PrevCar);
}

void LevelSelectionView::OnDestroy() {
    // The panel holds a bare pointer to this view, so it has to be cleared before the view goes.
    if (DifficultyPanel* p = difficultyPanel.Get()) p->SetCallback(nullptr);
    UIView::OnDestroy();
}

// Merges the difficulties of all songs by OR: one song with 0 and 2 and another with 2 and 3 give
// 1 + 4 + 8 = 13. Values outside EASY up to COUNT set no bit.
int LevelSelectionView::BuildDifficultyMask() {
    int mask = 0;
    if (GameApplication* app = GameApplication::Instance())
        for (const auto& song : app->GetSongList())
            for (BeatmapDifficulty d : song->difficulties)
                if (d >= BeatmapDifficulty::EASY && d < BeatmapDifficulty::COUNT)
                    mask |= 1 << static_cast<int>(d);
    return mask;
}

void LevelSelectionView::OnLoaded() {
    const int mask = BuildDifficultyMask();
    // Must come before the panel's Init below: the selection made there arrives at
    // SelectDifficulty, which is what fills the song list.
    if (DifficultyPanel* p = difficultyPanel.Get()) p->SetCallback(this);
    GameApplication* app = GameApplication::Instance();
    if (app) activeDifficulty = app->GetActiveDifficulty();
    const int bit = static_cast<int>(activeDifficulty);
    // The range is tested before the shift, as shifting by a negative or too large count is
    // undefined. If the mask is 0 the loop finds nothing and activeDifficulty keeps its value.
    if (bit < 0 || bit >= static_cast<int>(BeatmapDifficulty::COUNT) || !(mask & (1 << bit))) {
        // The stored difficulty no song offers: the lowest one that some song does.
        for (int d = 0; d < static_cast<int>(BeatmapDifficulty::COUNT); d++)
            if (mask & (1 << d)) {
                activeDifficulty = static_cast<BeatmapDifficulty>(d);
                if (app) app->SetActiveDifficulty(activeDifficulty);
                break;
            }
    }
    if (DifficultyPanel* p = difficultyPanel.Get()) p->Init(mask, activeDifficulty);
    engine::World* world = engine::World::Get();
    Game* game = Game::Instance();
    if (world && game && garageTemplate) {
        // The set is parented to the game's object and not to this view, so it does not go away
        // with the view and OnUnloaded has to destroy it.
        engine::Object* set = world->Instantiate(*garageTemplate, &game->gameObject()->transform());
        if (auto* g = set ? set->GetComponent<DriveGame::LevelSelectionGarage>() : nullptr) {
            garage = engine::Ref<DriveGame::LevelSelectionGarage>(g);
            set->transform().SetPosition(CAROUSEL_POSITION);
        } else if (set) {
            // Without the component the garage reference stays empty, so OnUnloaded could not find
            // this object to remove it.
            engine::Object::Destroy(set);
        }
    }
}

void LevelSelectionView::OnActivated() {
    DriveGame::LevelSelectionGarage* g = garage.Get();
    if (!g) return;
    g->gameObject()->SetActive(true);
    const GameApplication* app = GameApplication::Instance();
    const CarData* active = app ? app->GetActiveCarData() : nullptr;
    // Set before the first Update, so that finding the same car in front does not count as a
    // change in SelectCar.
    currentCarName = active ? active->name : std::string();
    g->Startup();
    // Update passes the scroll position to the camera, so an offset left from the last visit would
    // carry over to the newly started row.
    if (CarDisplayScroll* s = carDisplayScroll.Get()) s->Restart();
    UpdateUnlockButton();
}

void LevelSelectionView::OnDeactivated() {
    DriveGame::LevelSelectionGarage* g = garage.Get();
    if (!g) return;
    g->ClearCars();
    // Its camera and lights would draw over (and light) whatever covers the screen, such
    // as the garage scene.
    g->gameObject()->SetActive(false);
}

void LevelSelectionView::OnUnloaded() {
    if (DriveGame::LevelSelectionGarage* g = garage.Get()) g->Destroy();
    garage.Reset();
}

void LevelSelectionView::Update() {
    if (!autoPlayLevel.empty()) {
        std::string name;
        // Emptying the field before the start makes the request count once. The local copy also
        // keeps the name valid during StartLevel, which takes it by reference.
        name.swap(autoPlayLevel);
        StartLevel(name);
        return;
    }
    DriveGame::LevelSelectionGarage* g = garage.Get();
    CarDisplayScroll* scroll = carDisplayScroll.Get();
    if (!g || !scroll) return;
    g->SetRunning(!scroll->IsDragging());
    // The position goes in before the name is read, so the answer can reflect this frame's scroll.
    g->SetCameraPosition(scroll->GetPosition());
    SelectCar(g->GetActiveCarName());
}

bool LevelSelectionView::HasCar(const CarData& car) { return screens::OwnsCar(car); }

void LevelSelectionView::SelectCar(const std::string& carName) {
    // Update calls this each frame; the early return limits activation and the button update to
    // real changes of car.
    if (carName == currentCarName) return;
    // Stored even if the lookup below fails, so an unknown name is looked up once and not on every
    // frame. The buttons then stay as they were.
    currentCarName = carName;
    GameApplication* app = GameApplication::Instance();
    const CarData* car = app ? app->GetCarData(carName) : nullptr;
    if (!car) return;
    screens::ActivateCar(*car);
    UpdateUnlockButton();
}

void LevelSelectionView::UpdateUnlockButton() {
    const GameApplication* app = GameApplication::Instance();
    const CarData* car = app ? app->GetCarData(currentCarName) : nullptr;
    if (!car) return;
    const bool owned = HasCar(*car);
    screens::Show(customizeButton, owned);
    UnlockButton* b = unlockButton.Get();
    if (!b) return;
    // The car is named now: a reward video that ends after the row has scrolled on still
    // pays for this one.
    engine::Ref<LevelSelectionView> self(this);
    b->SetCallback([self, name = car->name] {
        if (LevelSelectionView* v = self.Get()) v->UnlockCar(name);
    });
    // An owned car passes a default Price in place of its own, so the button is not given the real
    // price again.
    b->Init(owned ? Price{} : car->price);
}

void LevelSelectionView::UnlockCar() { UnlockCar(currentCarName); }

void LevelSelectionView::UnlockCar(const std::string& carName) {
    screens::PlaySound(SoundIDs::SFX_UNLOCK);
    GameApplication* app = GameApplication::Instance();
    const CarData* car = app ? app->GetCarData(carName) : nullptr;
    if (!car) return;
    app->SaveCar(car->id, false);
    // Making it active saves the record; when nothing changed (or the row has moved on to
    // another car meanwhile, which stays the active one) it is saved all the same, so the
    // car paid for is never lost.
    const bool shown = carName == currentCarName;
    // The order of the test matters: for a car no longer in front, the || stops before
    // SetActiveCar and goes straight to the upload. For the shown car the upload runs only if
    // SetActiveCar returns false.
    if (!shown || !app->SetActiveCar(car->id, true)) app->UploadData();
    screens::SendEvent("car_buy", car->name);
    // Works from currentCarName, so after a late purchase it refreshes the buttons for the car now
    // in front, not for the one just bought.
    UpdateUnlockButton();
}

void LevelSelectionView::NextCar() {
    if (CarDisplayScroll* s = carDisplayScroll.Get()) s->MoveNext();
}

void LevelSelectionView::PrevCar() {
    if (CarDisplayScroll* s = carDisplayScroll.Get()) s->MovePrev();
}

void LevelSelectionView::OpenGarage() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    // The flag is static and keeps its value between visits, so both ways into the garage write
    // it, and do so before opening.
    GarageView::GotoDetailView = false;
    if (Game* game = Game::Instance()) game->OpenGarage();
}

void LevelSelectionView::OpenGarageCustomize() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    GarageView::GotoDetailView = true;
    if (Game* game = Game::Instance()) game->OpenGarage();
}

// Reached both from a tab the player picks and from the panel's Init during OnLoaded; each call
// rebuilds the song rows.
void LevelSelectionView::SelectDifficulty(BeatmapDifficulty difficulty) {
    activeDifficulty = difficulty;
    if (LevelScrollView* list = levelScrollView.Get()) list->Init(this, difficulty);
}

void LevelSelectionView::StartLevel(const std::string& levelName) {
    if (Game* game = Game::Instance()) game->BeginLevel(levelName, this);
}

void LevelSelectionView::OpenSettings() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (UIManager* views = UIManager::Instance()) views->PushView("UI/Views/Settings", UILayer::FOREGROUND);
}

void LevelSelectionView::OpenLeaderboard() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    // The leaderboard is initialised in the callback, where the pushed view is handed over; the
    // cast skips Init if it is of another type.
    if (UIManager* views = UIManager::Instance())
        views->PushView("UI/Views/Leaderboard", UILayer::FOREGROUND, [](UIView* v) {
            if (auto* board = dynamic_cast<LeaderboardView*>(v)) board->Init();
        });
}

void LevelSelectionView::AddVideoCoin() {
    Game* game = Game::Instance();
    if (!game || !game->HasRewardedAds()) return;
    // The reward callback captures nothing from this view and looks the application up when it
    // runs, so the coins can be added even if the menu has closed by then. The second callback
    // does nothing.
    game->ShowRewardedVideo(
        [] {
            if (GameApplication* app = GameApplication::Instance())
                app->AddCoin(app->GetGameParams().coinVideoReward, true);
        },
        [] {});
}

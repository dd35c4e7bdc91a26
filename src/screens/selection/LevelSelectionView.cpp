#include "screens/selection/LevelSelectionView.h"

#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "screens/leaderboard/LeaderboardView.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(LevelSelectionView)

void LevelSelectionView::Awake() {
    UIView::Awake();
    screens::OnClick(settingsButton, this, &LevelSelectionView::OpenSettings);
    screens::OnClick(leaderboardButton, this, &LevelSelectionView::OpenLeaderboard);
    screens::OnClick(videoCoinButton, this, &LevelSelectionView::AddVideoCoin);
}

void LevelSelectionView::OnDestroy() {
    if (DifficultyPanel* p = difficultyPanel.Get()) p->SetCallback(nullptr);
    UIView::OnDestroy();
}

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
    if (DifficultyPanel* p = difficultyPanel.Get()) p->SetCallback(this);
    GameApplication* app = GameApplication::Instance();
    if (app) activeDifficulty = app->GetActiveDifficulty();
    const int bit = static_cast<int>(activeDifficulty);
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
}

void LevelSelectionView::Update() {
    if (autoPlayLevel.empty()) return;
    std::string name;
    name.swap(autoPlayLevel);
    StartLevel(name);
}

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
    if (UIManager* views = UIManager::Instance())
        views->PushView("UI/Views/Leaderboard", UILayer::FOREGROUND, [](UIView* v) {
            if (auto* board = dynamic_cast<LeaderboardView*>(v)) board->Init();
        });
}

void LevelSelectionView::AddVideoCoin() {
    Game* game = Game::Instance();
    if (!game || !game->HasRewardedAds()) return;
    game->ShowRewardedVideo(
        [] {
            if (GameApplication* app = GameApplication::Instance())
                app->AddCoin(app->GetGameParams().coinVideoReward, true);
        },
        [] {});
}

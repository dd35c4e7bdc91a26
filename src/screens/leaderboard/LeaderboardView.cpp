/*
 * Keeps a current song, difficulty and board type, and turns the player's changes to them into
 * board requests. A chosen song goes through the difficulty panel, whose selection comes back as
 * SelectDifficulty and from there reaches Request; a new type or a finished sign-in calls Request
 * directly. OnLoaded builds the list and picks a first song, and Init then shows it. Requests are
 * dropped while hasLeaderboard is false, and Update takes the loading panel down when the board
 * has stopped requesting.
 */
#include "screens/leaderboard/LeaderboardView.h"

#include "engine/core/World.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "screens/login/LoginView.h"
#include "screens/selection/LevelSelectionView.h"
#include "services/accounts/AccountManager.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(LeaderboardView)

using Orvane::Accounts::AccountManager;

namespace {
bool SignedIn() {
    AccountManager* accounts = AccountManager::Instance();
    return accounts && accounts->HasLoggedIn();
}
}  // namespace

void LeaderboardView::Awake() {
    UIView::Awake();
    screens::OnClick(signInButton, this, &LeaderboardView::SignIn);
    screens::OnClick(closeButton, this, &LeaderboardView::OnClose);
    for (const auto& ref : typeButtons)
        if (LeaderboardTypeButton* b = ref.Get()) b->view = engine::Ref<LeaderboardView>(this);
    if (songButtonTemplate) {
        engine::Transform* parent =
            songButtonRoot ? &songButtonRoot->transform() : &gameObject()->transform();
        if (engine::Object* o = engine::World::Get()->Instantiate(*songButtonTemplate, parent)) {
            o->SetName("SongButton");
            songButton = engine::Ref<SongButton>(o->GetComponent<SongButton>());
        }
    }
}

void LeaderboardView::OnDestroy() {
    // Init gave the panel this view as its callback; it is withdrawn here so that the panel cannot
    // call a view that is gone.
    if (DifficultyPanel* p = difficultyPanel.Get()) p->SetCallback(nullptr);
    UIView::OnDestroy();
}

void LeaderboardView::OnLoaded() {
    // The list belongs to this view and is filled on every load, while the last song is static and
    // outlives the view. That is why the list comes before the early return.
    if (LeaderboardSongScrollView* list = songScrollView.Get()) list->Init(this);
    if (!lastLevelName.empty()) return;
    GameApplication* app = GameApplication::Instance();
    const std::vector<std::string>* levels = app ? app->GetLevelList() : nullptr;
    if (!levels) return;
    // The first name the catalogue knows: a list that starts with a song gone from the
    // catalogue still shows a board.
    for (const std::string& name : *levels)
        if (const SongData* song = app->GetSongData(name)) {
            lastLevelName = name;
            lastDifficulty = song->GetDefaultDifficulty();
            return;
        }
}

void LeaderboardView::OnUnloaded() {
    if (Leaderboard* board = leaderboard.Get()) board->Cancel();
}

void LeaderboardView::Update() {
    if (!isLoading) return;
    Leaderboard* board = leaderboard.Get();
    // The end of a request is found by asking the board each frame. A missing board also ends the
    // loading state, so the panel cannot stay up for a request that nobody runs.
    if (!hasLeaderboard || !board || !board->IsRequesting()) SetLoading(false);
}

const SongData* LeaderboardView::LastSong() const {
    GameApplication* app = GameApplication::Instance();
    // The song is looked up by name on every call, so no pointer into the catalogue is kept
    // between calls. Callers must check for null, which is also the answer while no name is
    // chosen.
    return app && !lastLevelName.empty() ? app->GetSongData(lastLevelName) : nullptr;
}

void LeaderboardView::ShowBoard() {
    screens::Show(leaderboardObject, true);
    screens::Show(noLeaderboardObject, false);
    // This has to be set before a request is made, since Request returns early without it.
    hasLeaderboard = true;
    if (Leaderboard* board = leaderboard.Get()) board->Clear();
}

void LeaderboardView::Init() {
    SetLoading(false);
    hasLeaderboard = false;
    if (SignedIn()) {
        ShowBoard();
    } else {
        screens::Show(leaderboardObject, false);
        screens::Show(noLeaderboardObject, true);
    }
    UpdateTypeButtonHighlight();
    if (LeaderboardSongScrollView* list = songScrollView.Get()) list->SetButtonHighlight(lastLevelName, true);
    // The callback goes in before ShowSong sets the panel up, because the selection made there is
    // what asks for the board.
    if (DifficultyPanel* p = difficultyPanel.Get()) p->SetCallback(this);
    const SongData* song = LastSong();
    // No song to show (an empty level list): no row, no tabs, no board request.
    if (SongButton* row = songButton.Get()) row->gameObject()->SetActive(song != nullptr);
    if (song) ShowSong(*song);
}

// The row, the tabs (whose selection requests the board) and the song's music.
void LeaderboardView::ShowSong(const SongData& song) {
    if (SongButton* row = songButton.Get()) row->Setup(this, song, lastDifficulty);
    // The difficulty kept from the previous song may not exist in this one, so the panel starts on
    // the one the song gives as valid for it.
    if (DifficultyPanel* p = difficultyPanel.Get())
        p->Init(song.GetDifficultyMask(), song.GetValidDifficulty(lastDifficulty));
    if (Game* game = Game::Instance()) game->SetBackgroundMusicClip(song.name, true);
}

void LeaderboardView::SelectSong(const SongData& songData) {
    // A tap on the song already shown stops here, so its board is not requested again and its
    // music is not set again.
    if (songData.name == lastLevelName) return;
    LeaderboardSongScrollView* list = songScrollView.Get();
    // The old button is found through lastLevelName, so its highlight must go before the name is
    // overwritten.
    if (list) list->SetButtonHighlight(lastLevelName, false);
    lastLevelName = songData.name;
    if (list) list->SetButtonHighlight(lastLevelName, true);
    lastDifficulty = songData.GetValidDifficulty(lastDifficulty);
    // Init hides the row when it has no song to show, so a later choice has to bring it back.
    if (SongButton* row = songButton.Get()) row->gameObject()->SetActive(true);
    ShowSong(songData);
}

void LeaderboardView::SelectType(Leaderboard::LeaderboardType type) {
    if (type == leaderboardType) return;
    leaderboardType = type;
    UpdateTypeButtonHighlight();
    // While the sign-in prompt is up the new type is only remembered; OnLoginFinished requests the
    // board with it later.
    if (!hasLeaderboard) return;
    if (const SongData* song = LastSong()) Request(*song, lastDifficulty);
}

void LeaderboardView::SelectDifficulty(BeatmapDifficulty difficulty) {
    lastDifficulty = difficulty;
    const SongData* song = LastSong();
    if (!song) return;
    if (SongButton* row = songButton.Get()) row->Setup(this, *song, difficulty);
    Request(*song, difficulty);
}

void LeaderboardView::Request(const SongData& songData, BeatmapDifficulty difficulty) {
    Leaderboard* board = leaderboard.Get();
    if (!hasLeaderboard || !board) return;
    // A request still running for the previous song, difficulty or type is cancelled before the
    // new one starts.
    board->Cancel();
    board->Request(leaderboardType, songData.GetLeaderboardPath(difficulty));
    SetLoading(true);
}

void LeaderboardView::SetLoading(bool value) {
    isLoading = value;
    screens::Show(loadingPanel, value);
}

void LeaderboardView::UpdateTypeButtonHighlight() {
    // Every button is set afresh from the current type, so the old highlight goes without a record
    // of which button had it.
    for (const auto& ref : typeButtons)
        if (LeaderboardTypeButton* b = ref.Get()) b->SetHighlight(b->type == leaderboardType);
}

// Called by the song row. The difficulty is handed to the application before the level name goes
// to the level selection, so it is in place when the song starts. With no active level selection
// in the foreground the screen just closes.
void LeaderboardView::Select(const std::string& levelName, BeatmapDifficulty difficulty, bool) {
    OnClose();
    UIManager* views = UIManager::Instance();
    auto* selection = views ? views->GetActiveView<LevelSelectionView>(UILayer::FOREGROUND) : nullptr;
    if (!selection) return;
    if (GameApplication* app = GameApplication::Instance()) app->SetActiveDifficulty(difficulty);
    selection->SetAutoPlayLevel(levelName);
}

void LeaderboardView::SignIn() {
    UIManager* views = UIManager::Instance();
    if (!views) return;
    // The login may finish after this view has gone, so the callbacks hold a Ref instead of a bare
    // pointer. In that case the inner callback removes the login view itself, as OnLoginFinished
    // can no longer do it.
    engine::Ref<LeaderboardView> self(this);
    views->PushView(LOGIN_VIEW, UILayer::FOREGROUND, [self](UIView* view) {
        auto* login = dynamic_cast<LoginView*>(view);
        if (!login || !self) return;
        login->Init([self](LoginView* v) {
            if (LeaderboardView* board = self.Get())
                board->OnLoginFinished(v);
            else if (UIManager* m = UIManager::Instance())
                m->RemoveView(v);
        });
    });
}

void LeaderboardView::OnLoginFinished(UIView* loginView) {
    if (UIManager* views = UIManager::Instance(); views && loginView) views->RemoveView(loginView);
    // A login that ended without signing in leaves the prompt as it is, and a board already on
    // show is not cleared and loaded again.
    if (hasLeaderboard || !SignedIn()) return;
    ShowBoard();
    if (LeaderboardSongScrollView* list = songScrollView.Get()) list->SetButtonHighlight(lastLevelName, true);
    if (const SongData* song = LastSong()) Request(*song, lastDifficulty);
}

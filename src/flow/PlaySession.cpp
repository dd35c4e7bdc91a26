/*
 * Runs one level through the regular flow controller and reads its outcome. Start checks the
 * options, brings up whatever part of the game is absent, probes the song bundle, hooks in the
 * replacement chart and car, and then ticks frames until the load ends. The session holds the game
 * and the level only through Refs, so the later queries must cope with either being gone. The coin
 * balance saved in Start is the base for the coins in the result.
 */
#include "flow/PlaySession.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/bundle/SongBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/store/AtomicFile.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/play/SteeringBot.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"
#include "shell/views/UIManager.h"

namespace DriveGame {

namespace {

// A chart is a small text; anything larger is not one.
constexpr std::uintmax_t MAX_BEATMAP_BYTES = 16u << 20;
// Wall time a load may take before the session gives up on it (fades included).
constexpr std::chrono::seconds LOAD_LIMIT{60};

// The error lines caught, joined: the reasons a load gives for failing. (The capture takes
// lines from any thread: the song decodes on a worker.)
std::string ErrorText(const engine::LogCapture& log) {
    std::string text;
    for (const auto& line : log.Lines()) {
        // Lines of other levels are skipped. Two errors "a" and "b" give "a; b", and no error
        // gives an empty string, which Start uses to leave the reason out.
        if (line.level != engine::LogLevel::Error) continue;
        if (!text.empty()) text += "; ";
        text += line.text;
    }
    return text;
}

// Frames until `busy` answers false or the limit passes; false when it was still busy.
bool RunWhile(const PlaySession::Tick& tick, const std::function<bool()>& busy) {
    const auto until = std::chrono::steady_clock::now() + LOAD_LIMIT;
    // The condition is tested before the clock, so a load that finishes during the last tick still
    // counts as done even if that tick overran the limit. The steady clock keeps changes of the
    // system time from shortening or stretching the wait.
    while (busy()) {
        if (std::chrono::steady_clock::now() > until) return false;
        tick();
    }
    return true;
}

// A bundle the catalogue does not list is played as a solo song of its own name.
void ListSong(GameApplication& app, const std::string& name) {
    // The song is added to a local catalogue, which is handed back to the application only if Add
    // accepts it; a refusal is logged and Start then finds no song data.
    Catalogue c = app.GetCatalogue();
    SongData s;
    // The new id is one above the highest listed: ids 3 and 7 give 8.
    for (const auto& song : c.songs.List()) s.id = std::max(s.id, song->id);
    s.id++;
    s.name = name;
    s.sceneName = name;
    s.dataPath = {DataLocation::LOCAL_STREAMING, "Songs/" + name};
    s.price.type = PriceType::FREE;
    // Every difficulty is listed without looking into the bundle; Start checks later that the
    // chart asked for is there.
    for (int d = static_cast<int>(BeatmapDifficulty::EASY);
         d <= static_cast<int>(BeatmapDifficulty::EXPERT_PLUS); d++)
        s.difficulties.push_back(static_cast<BeatmapDifficulty>(d));
    std::string why;
    if (c.songs.Add(std::move(s), &why))
        app.SetCatalogue(std::move(c));
    else
        engine::Log::Warning("[PlaySession] the song \"" + name + "\" cannot be listed: " + why);
}

}  // namespace

void PlaySession::BindPlayerRecord() {
    // Coins and the active car live in the player's record, which the start-up sequence binds.
    // Played without it, the Game scene's account manager has no record: checkpoint coins
    // would go nowhere. The record is then kept on the device only.
    using namespace Orvane::Accounts;
    AccountManager* accounts = AccountManager::Instance();
    if (!accounts) accounts = AccountManager::Create();
    // A manager that is already initialised keeps the record it has.
    if (!accounts->IsInitialised())
        accounts->InitLocalOnly(std::make_unique<FirebaseUserDatabase<UserData>>());
}

PlaySession::~PlaySession() {
    // The controller can outlive the session. Its hook holds this session's chart and car, and
    // would put them into levels loaded later if it stayed.
    if (Game* g = game.Get()) g->onLevelPrepared = nullptr;
}

// The options are checked before the scene is touched, so a bad name or an unreadable chart file
// fails without loading anything. After that each step relies on the one before: controller,
// application, player record, game data, views, song, level.
bool PlaySession::Start(const Options& options, const Tick& tick, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    engine::World* world = engine::World::Get();
    if (!world) return fail("no world");
    // The name becomes one folder name below "Songs/", so besides unsafe paths any slash is
    // refused: "a/b" fails here.
    if (options.song.empty() || !engine::Resources::IsSafeRelativePath(options.song) ||
        options.song.find('/') != std::string::npos)
        return fail("\"" + options.song + "\" is not a song name");

    // The lookup is given "expert+" for the option's other spelling "expert_plus". An unknown
    // difficulty shows as an empty chart name below.
    const BeatmapDifficulty difficulty = GameApplication::LookupBeatmapDifficulty(
        options.difficulty == "expert_plus" ? "expert+" : options.difficulty);
    const std::string chartName = GameApplication::LookupBeatmapDifficultyString(difficulty);
    if (chartName.empty()) return fail("\"" + options.difficulty + "\" is not a difficulty");

    std::string why;
    std::shared_ptr<engine::TextAsset> chart;
    if (!options.beatmapFile.empty()) {
        auto text = engine::AtomicFile::ReadText(options.beatmapFile, MAX_BEATMAP_BYTES, &why);
        if (!text) return fail("cannot read the beatmap " + options.beatmapFile + ": " + why);
        chart = std::make_shared<engine::TextAsset>();
        chart->text = std::move(*text);
    }

    // Starts before the scene load so that its errors can be quoted if no controller appears.
    engine::LogCapture errors;
    // The game as it starts: its scene, the settings and progress, the catalogues, the views.
    Game* g = Game::Instance();
    // A controller that already exists is used as it is, and the scene is not loaded a second
    // time.
    if (!g) {
        world->LoadScene("Game");
        g = Game::Instance();
        if (!g) return fail("the \"Game\" scene holds no flow controller: " + ErrorText(errors));
    }
    game = engine::Ref<Game>(g);
    GameApplication* app = GameApplication::Instance();
    if (!app) app = GameApplication::Create();
    BindPlayerRecord();
    if (!app->HasGameData()) {
        app->Init();
        // The loading is a routine, so it advances only while RunWhile ticks frames.
        engine::RoutineHandle data = app->StartRoutine(app->LoadGameData());
        if (!RunWhile(tick, [&] { return data.IsRunning(); })) return fail("the game data did not load");
    }
    if (options.views && !UIManager::Instance()) {
        // Beside the flow controller, so that no level's unloading takes the views with it.
        engine::Scene* active = world->activeScene();
        // Instantiate puts the views into the active scene, so the controller's scene is made
        // active just for this call and the former one is restored afterwards.
        world->SetActiveScene(g->gameObject()->scene());
        if (auto ui = engine::Resources::Load<engine::Template>("UI/UIManager")) world->Instantiate(*ui);
        world->SetActiveScene(active);
    }

    if (!app->GetSongData(options.song)) ListSong(*app, options.song);
    // Asked again because ListSong may have been refused. Without song data the path stays empty,
    // no bundle is opened, and the failure below is reported.
    const SongData* song = app->GetSongData(options.song);
    const std::string path = song ? g->GetSongBundlePath(*song) : "";
    std::shared_ptr<SongBundle> bundle = path.empty() ? nullptr : SongBundle::Open(path, &why);
    if (!bundle) return fail("the song bundle of \"" + options.song + "\" cannot be opened: " + why);
    // A chart from a file stands in for the bundle's own, so the bundle need not contain one for
    // this difficulty.
    if (!chart && !bundle->HasAsset(chartName))
        return fail("the song \"" + options.song + "\" has no \"" + chartName + "\" chart");
    // It was opened only for the checks above; this session's hold on it is released before the
    // level load begins.
    bundle.reset();

    app->SetActiveDifficulty(difficulty);
    // Taken before the level can pay out anything: 120 coins now and 135 at the end give a result
    // of 15.
    coinsAtStart = app->GetCoinAmount();
    std::shared_ptr<engine::Template> car;
    if (!app->GetDefaultCarData())
        car = engine::Resources::Load<engine::Template>(options.fallbackCarTemplate);
    // Set before BeginLevel so that it is in place when the level is prepared. The chart replaces
    // what the level has, while the car only fills an empty template. Both are captured as shared
    // pointers, so they stay alive as long as the hook.
    g->onLevelPrepared = [chart, car](Base::Level* l) {
        auto* drive = dynamic_cast<DriveLevel*>(l);
        if (!drive) return;
        if (chart) drive->beatmap = chart;
        if (car && !drive->carTemplate) drive->carTemplate = car;
    };

    // Drops messages from the set-up, so a failure below quotes only errors logged since the level
    // load began.
    errors.Clear();
    g->BeginLevel(options.song, nullptr);
    if (!RunWhile(tick, [g] { return g->IsLoadRunning() || g->IsLoading(); }))
        return fail("the level did not load within " + std::to_string(LOAD_LIMIT.count()) + " s");
    auto* l = dynamic_cast<DriveLevel*>(g->GetLevel());
    // The end of the load does not mean success, as a failed one returns to the song list. The
    // level must also be a DriveLevel, be in the RUN state and have started.
    if (g->GetState() != Game::State::RUN || !l || !l->HasStarted()) {
        const std::string reasons = ErrorText(errors);
        return fail("the level cannot be played" + (reasons.empty() ? std::string() : ": " + reasons));
    }
    level = engine::Ref<DriveLevel>(l);

    // The bot is created in the level's own scene, so it does not stay behind when that scene is
    // unloaded.
    if (options.bot)
        engine::Object::Create("SteeringBot", l->gameObject()->scene())
            ->AddComponent<SteeringBot>()
            ->SetLevel(l);
    return true;
}

DriveLevel* PlaySession::GetLevel() const { return level.Get(); }
Game* PlaySession::GetGame() const { return game.Get(); }

// Also true when the game or the level no longer exists, so a caller that polls this cannot wait
// forever on a destroyed level.
bool PlaySession::IsOver() const {
    const Game* g = game.Get();
    return !g || !level || g->GetState() != Game::State::RUN;
}

// If the level is gone, its numbers keep their zero defaults, while the coins are still counted
// from the application's balance.
PlaySession::Result PlaySession::GetResult() const {
    Result r;
    const Game* g = game.Get();
    const DriveLevel* l = level.Get();
    r.won = g && g->HasWon();
    if (l) {
        r.score = l->GetScore();
        r.good = l->GetResultCount(Music::HitResult::Good);
        r.normal = l->GetResultCount(Music::HitResult::Normal);
        r.bad = l->GetResultCount(Music::HitResult::Bad);
        r.none = l->GetResultCount(Music::HitResult::None);
        r.maxCombo = l->GetMaxCombo();
        r.checkpoints = l->GetCheckpointCount();
        r.songTime = l->GetTrackTime();
    }
    if (const GameApplication* app = GameApplication::Instance())
        r.coins = app->GetCoinAmount() - coinsAtStart;
    return r;
}

std::string PlaySession::FormatResult(const Result& r, double wallSeconds) {
    return std::string(r.won ? "win" : "loss") + " score=" + std::to_string(r.score) +
           " good=" + std::to_string(r.good) + " normal=" + std::to_string(r.normal) +
           " bad=" + std::to_string(r.bad) + " none=" + std::to_string(r.none) +
           " combo=" + std::to_string(r.maxCombo) + " checkpoints=" + std::to_string(r.checkpoints) +
           " coins=" + std::to_string(r.coins) + " song=" + engine::Numbers::FormatFixed(r.songTime, 2) +
           "s wall=" + engine::Numbers::FormatFixed(wallSeconds, 3) + "s";
}

}  // namespace DriveGame

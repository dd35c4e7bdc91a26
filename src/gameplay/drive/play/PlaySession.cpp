/*
 * Starts a song's level without the menus and reads its outcome. Start checks the options, loads
 * chart and music, finds or creates the game objects, loads the scene, hands the level its data
 * and only then starts it through Game. A failure returns false with a reason, and once the scene
 * is loaded it also destroys the scene's root objects. Afterwards IsOver watches the game state,
 * and GetResult gathers the numbers that FormatResult prints.
 */
#include "gameplay/drive/play/PlaySession.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Folders.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/play/SteeringBot.h"
#include "shell/app/GameApplication.h"
#include "shell/app/SongBundle.h"
#include "shell/game/Game.h"

namespace DriveGame {

namespace {

// A chart is a small text; anything larger is not one.
constexpr std::uintmax_t MAX_BEATMAP_BYTES = 16u << 20;

}  // namespace

bool PlaySession::Start(const Options& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    engine::World* world = engine::World::Get();
    if (!world) return fail("no world");
    // The name becomes both a folder under the songs folder and a scene name, so it has to be a
    // single path component.
    if (options.song.empty() || !engine::Resources::IsSafeRelativePath(options.song) ||
        options.song.find('/') != std::string::npos)
        return fail("\"" + options.song + "\" is not a song name");

    // The difficulty must be valid even when beatmapFile replaces the chart, because it is also
    // made the application's active difficulty below.
    const BeatmapDifficulty difficulty = GameApplication::LookupBeatmapDifficulty(
        options.difficulty == "expert_plus" ? "expert+" : options.difficulty);
    const std::string chartName = GameApplication::LookupBeatmapDifficultyString(difficulty);
    if (chartName.empty()) return fail("\"" + options.difficulty + "\" is not a difficulty");

    const std::string folder =
        options.songsFolder.empty() ? engine::Folders::StreamingAssets() + "/Songs" : options.songsFolder;
    std::string why;
    std::shared_ptr<SongBundle> bundle = SongBundle::Open(folder + "/" + options.song, &why);
    if (!bundle) return fail("the song bundle of \"" + options.song + "\" cannot be opened: " + why);

    auto chart = std::make_shared<engine::TextAsset>();
    if (!options.beatmapFile.empty()) {
        // The size limit is 16 x 1024 x 1024 = 16777216 bytes.
        auto text = engine::AtomicFile::ReadText(options.beatmapFile, MAX_BEATMAP_BYTES, &why);
        if (!text) return fail("cannot read the beatmap " + options.beatmapFile + ": " + why);
        chart->text = std::move(*text);
    } else {
        chart = bundle->LoadText(chartName);
        if (!chart) return fail("the song \"" + options.song + "\" has no \"" + chartName + "\" chart");
    }
    std::shared_ptr<engine::AudioClip> music = bundle->LoadAudioClip("music");
    // Unlike a missing chart, missing music does not stop the start; the level gets a null clip.
    if (!music) engine::Log::Warning("[PlaySession] the song has no \"music\" clip; it plays silently");
    bundle.reset();

    Game* g = Game::Instance();
    if (!g) g = engine::Object::Create("Game", world->persistentScene())->AddComponent<Game>();
    game = engine::Ref<Game>(g);
    GameApplication* app = GameApplication::Instance();
    if (!app) app = GameApplication::Create();
    app->SetActiveDifficulty(difficulty);
    app->GenerateLevelList({options.song});
    app->BeginLevel();
    // GetResult subtracts this to report only the coins gained since: 120 here and 150 later gives
    // 30.
    coinsAtStart = app->GetCoinAmount();

    engine::Scene* scene = world->LoadScene(options.song);
    if (!scene) return fail("there is no level scene \"Scenes/" + options.song + ".json\" (see the log)");
    world->SetActiveScene(scene);
    DriveLevel* l = nullptr;
    for (engine::Object* root : scene->GetRootObjects())
        if ((l = root->GetComponentInChildren<DriveLevel>(true))) break;
    auto dropScene = [&] {
        for (engine::Object* root : scene->GetRootObjects()) engine::Object::Destroy(root);
    };
    if (!l) {
        dropScene();
        return fail("the scene \"" + options.song + "\" holds no driving level");
    }
    level = engine::Ref<DriveLevel>(l);
    // Clip, chart and car have to be in place before InitLevel, after which the level is expected
    // to have started.
    l->musicClip = music;
    l->beatmap = chart;
    // The fallback car is loaded only if neither the level nor the application supplies one.
    if (!l->carTemplate && !app->GetDefaultCarData())
        l->carTemplate = engine::Resources::Load<engine::Template>(options.fallbackCarTemplate);

    // The errors the level start logs are the reason given.
    std::string errors;
    // The listener writes to the local errors string, so it must be removed before Start returns.
    // Two errors are joined as "first; second".
    const int token = engine::Log::AddListener([&](engine::LogLevel lvl, std::string_view line) {
        if (lvl != engine::LogLevel::Error) return;
        if (!errors.empty()) errors += "; ";
        errors += line;
    });
    g->InitLevel(l, false);
    engine::Log::RemoveListener(token);
    // InitLevel's outcome is read from the level itself. On failure the level is uninitialised
    // while its object still exists, then the scene goes, and the handle is reset so that GetLevel
    // gives null.
    if (!l->HasStarted()) {
        g->UninitLevel(l, false);
        dropScene();
        level.Reset();
        return fail("the level cannot be played" + (errors.empty() ? std::string() : ": " + errors));
    }
    // IsOver treats any state but RUN as the end, so this has to be set before a caller starts
    // polling.
    g->SetState(Game::State::RUN);
    // One update with no time passed, made before the bot is added.
    l->UpdateLevel(0);

    if (options.bot) engine::Object::Create("SteeringBot", scene)->AddComponent<SteeringBot>()->SetLevel(l);
    return true;
}

DriveLevel* PlaySession::GetLevel() const { return level.Get(); }
Game* PlaySession::GetGame() const { return game.Get(); }

// This is also true before a successful Start and after the game or level object has gone, so a
// polling loop ends in those cases too.
bool PlaySession::IsOver() const {
    const Game* g = game.Get();
    return !g || !level || g->GetState() != Game::State::RUN;
}

// Each source is optional: without a level the score, counts and song time stay 0, without a game
// won stays false, and without the application coins stays 0.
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

// The song time is given to two decimals and the wall time to three; the caller measures the
// latter.
std::string PlaySession::FormatResult(const Result& r, double wallSeconds) {
    return std::string(r.won ? "win" : "loss") + " score=" + std::to_string(r.score) +
           " good=" + std::to_string(r.good) + " normal=" + std::to_string(r.normal) +
           " bad=" + std::to_string(r.bad) + " none=" + std::to_string(r.none) +
           " combo=" + std::to_string(r.maxCombo) + " checkpoints=" + std::to_string(r.checkpoints) +
           " coins=" + std::to_string(r.coins) + " song=" + engine::Numbers::FormatFixed(r.songTime, 2) +
           "s wall=" + engine::Numbers::FormatFixed(wallSeconds, 3) + "s";
}

}  // namespace DriveGame

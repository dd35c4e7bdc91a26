/*
 * Runs a level from its choice to its result and back to the song list. The begin and reset calls
 * settle on a level name and hand it to StartLoad, whose routine ends the old level, loads the
 * scene alongside the song bundle and calls InitLevel before the state becomes RUN. SetWin and
 * SetLose turn RUN into RESULT, and NotifyEndResult then reloads the level or pushes the win or
 * rate screen. BackToPlaylist raises backRequested to stop a running load, waits for it to end and
 * only then takes the level down.
 */
#include <cctype>

#include "engine/bundle/SongBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Folders.h"
#include "engine/ui/EventSystem.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "flow/GameShared.h"
#include "flow/RateScreen.h"
#include "flow/WinScreen.h"
#include "gameplay/base/Level.h"
#include "gameplay/music/Level.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "shell/binding/Context.h"
#include "shell/sound/SoundSystem.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"

using namespace gameflow;

// ---------------------------------------------------------------- levels

namespace {

void PublishLevel(int id, const std::string& name) {
    if (!Context::Root) return;
    Context::Root->SetData("lvl_id", ContextObject(id));
    Context::Root->SetData("lvl_name", ContextObject(name));
}

}  // namespace

// False means that no load was requested, though the application's own BeginLevel may already have
// run. True means that the checks passed, not that the level is loaded: StartLoad still ignores
// the request while another load runs.
bool Game::BeginLevel(UIView* view) {
    GameApplication* app = GameApplication::Instance();
    if (!app) return false;
    app->BeginLevel();
    const std::string name = app->GetLevelName();
    const SongData* song = app->GetSongData(name);
    if (!song) {
        engine::Log::Warning(std::string(TAG) + "no song \"" + name + "\" for the campaign's level");
        return false;
    }
    // Playable when the player owns it (the record holds it, or its price entitles every
    // player) or it is free.
    if (!app->OwnsSong(*song) && song->price.type != PriceType::FREE) return false;
    // An empty path also covers a remote song whose bundle is not in the cache yet, so it cannot
    // be started until it is.
    if (GetSongBundlePath(*song).empty()) return false;
    // Has to be set before the load starts, because the loading routine reads the active
    // difficulty to choose the chart.
    app->SetActiveDifficulty(song->GetDefaultDifficulty());
    LoadLevel(false, view);
    return true;
}

void Game::BeginLevel(const std::string& levelName, UIView* view) {
    GameApplication* app = GameApplication::Instance();
    const int id = app ? app->SetSoloLevel(levelName) : -1;
    // An id of 4 is published as 5; without an application the -1 is published as 0.
    PublishLevel(id + 1, levelName);
    StartLoad(levelName, false, true, view);
}

// With fadeout false the loading routine does not fade the overlay out at its end, so that is left
// to someone else.
void Game::LoadLevel(bool fadeout, UIView* view) {
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    PublishLevel(app->GetLevelNumber(), app->GetLevelName());
    StartLoad(app->GetLevelName(), false, fadeout, view);
}

// Reloads as a refresh, which lets the song's clip and chart be reused. NotifyEndResult needs
// force because the state is RESULT by then; an unforced reset works only in RUN. The campaign's
// current level is preferred, then the last level loaded, and with neither nothing happens.
void Game::ResetLevel(bool force) {
    if (!force && state != State::RUN) return;
    GameApplication* app = GameApplication::Instance();
    std::string name;
    if (app && app->HasLevelList()) {
        name = app->GetLevelName();
    } else if (!loadedLevelName.empty()) {
        name = loadedLevelName;
    } else {
        return;
    }
    StartLoad(name, true, true, nullptr);
}

void Game::StartLoad(const std::string& name, bool isRefresh, bool fadeout, UIView* view) {
    // Stopping a running load part-way would leave its scene loaded and unowned, and two
    // loads would tear down the same level: the first request wins.
    if (IsLoadRunning()) {
        engine::Log::Info(std::string(TAG) + "a level load is running; loading \"" + name + "\" is ignored");
        return;
    }
    // A leftover request would make the new load give up at its first check.
    backRequested = false;
    levelLoad = StartRoutine(LoadLevelRoutine(name, isRefresh, fadeout, engine::Ref<UIView>(view)));
}

// The name is taken by value and the view as a Ref because the routine lives on across frames
// after StartLoad has returned; either could be gone by the time it is used.
engine::Routine Game::LoadLevelRoutine(std::string name, bool isRefresh, bool fadeout,
                                       engine::Ref<UIView> view) {
    state = State::LOADING;
    PlaySound(SoundIDs::SFX_SONG_START);
    if (UIManager* views = UIManager::Instance()) co_await views->FadeInOverlay();
    // Closed only after the fade-in has been awaited, so the view does not vanish in plain sight.
    if (UIView* v = view.Get()) v->OnClose();
    if (!hud) {
        ShowHUD();
        // Without a view manager there is no HUD to wait for; a HUD that never loads is
        // not waited for past the manager's own animation limit.
        const double until = engine::Time::realtimeSinceStartup() + UIManager::ANIMATION_TIMEOUT;
        while (!hud && UIManager::Instance() && engine::Time::realtimeSinceStartup() < until)
            co_await engine::NextFrame();
        if (!hud && UIManager::Instance())
            engine::Log::Error(std::string(TAG) + "the HUD did not load; the level plays without it");
    }

    Base::Level* old = level.Get();
    // Emptied before the teardown, so nothing that asks this controller for its level during the
    // waits below gets the one being unloaded.
    level.Reset();
    std::shared_ptr<engine::AudioClip> keptClip;
    std::shared_ptr<engine::TextAsset> keptBeatmap;
    // A refresh takes over the old level's clip and chart before its scene goes. The shared
    // pointers keep them alive until the new level receives them.
    if (auto* oldMusic = dynamic_cast<Music::Level*>(old); oldMusic && isRefresh) {
        keptClip = oldMusic->musicClip;
        keptBeatmap = oldMusic->beatmap;
    }
    UninitLevel(old, isRefresh);
    if (old) co_await UnloadLevelScene(old);

    GameApplication* app = GameApplication::Instance();
    const SongData* song = app ? app->GetSongData(name) : nullptr;
    // A song may name a scene of its own; otherwise the level's name serves as the scene's name.
    const std::string sceneName = song && !song->sceneName.empty() ? song->sceneName : name;
    engine::World* world = engine::World::Get();
    std::shared_ptr<engine::SceneLoadOperation> sceneLoad;
    if (world) sceneLoad = world->LoadSceneAsync(sceneName);

    // The song's clip decodes on a worker while the scene is read and built.
    const bool keepMusic = isRefresh && (keptClip || keptBeatmap);
    std::shared_ptr<SongBundle::ClipOperation> clipLoad;
    std::shared_ptr<SongBundle::TextOperation> chartLoad;
    std::shared_ptr<SongBundle> bundle;
    if (!keepMusic) {
        const std::string path = song ? GetSongBundlePath(*song) : "";
        if (!path.empty()) {
            auto open = SongBundle::OpenAsync(path);
            co_await open;
            bundle = open->result;
        }
        if (bundle) {
            clipLoad = bundle->LoadAudioClipAsync("music");
            chartLoad = bundle->LoadTextAsync(GameApplication::LookupBeatmapDifficultyString(
                app ? app->GetActiveDifficulty() : BeatmapDifficulty::NORMAL));
        } else {
            engine::Log::Warning(std::string(TAG) + "the level \"" + name + "\" has no song bundle to open");
        }
    }

    engine::Scene* scene = nullptr;
    if (sceneLoad) {
        co_await sceneLoad;
        scene = sceneLoad->scene;
    }
    if (backRequested) {
        // The way back was asked for while the scene loaded: it goes again unplayed.
        if (scene && scene != gameObject()->scene() && !scene->persistent()) co_await UnloadScene(scene);
        co_return;
    }
    Base::Level* newLevel = nullptr;
    if (scene)
        for (engine::Object* root : scene->GetRootObjects())
            if ((newLevel = root->GetComponentInChildren<Base::Level>(true))) break;
    if (!newLevel) {
        // A song whose scene is missing or holds no level cannot be played: back to the list
        // rather than a level that is not there.
        engine::Log::Error(std::string(TAG) + "the level \"" + name + "\" cannot load: " +
                           (scene ? "the scene \"" + sceneName + "\" holds no level component"
                                  : "there is no loadable scene \"" + sceneName + "\""));
        if (scene && scene != gameObject()->scene() && !scene->persistent()) co_await UnloadScene(scene);
        // This routine still counts as running here, so the call raises backRequested and its own
        // routine waits. Returning right away is what lets it go on.
        BackToPlaylist(nullptr);
        co_return;
    }
    // Recorded only once a level has been found, so that ResetLevel never falls back to a name
    // that failed to load.
    loadedLevelName = name;
    if (world) world->SetActiveScene(scene);
    co_await engine::NextFrame();
    engine::Resources::UnloadUnusedAssets();
    co_await engine::NextFrame();

    if (auto* music = dynamic_cast<Music::Level*>(newLevel)) {
        if (keepMusic) {
            music->musicClip = keptClip;
            music->beatmap = keptBeatmap;
        } else {
            if (clipLoad) {
                co_await clipLoad;
                music->musicClip = clipLoad->result;
                // The level's clip also becomes the background song, so the same bundle need not
                // be decoded again for it. With autoPlay false this starts no music that was not
                // already playing.
                if (clipLoad->result) SetBackgroundMusicClip(name, clipLoad->result, false);
            }
            if (chartLoad) {
                co_await chartLoad;
                music->beatmap = chartLoad->result;
            }
        }
    }
    clipLoad.reset();
    chartLoad.reset();
    bundle.reset();  // closes the archive; the clip and the chart stay
    keptClip.reset();
    keptBeatmap.reset();

    // Checked a second time because the request may have come during the waits since the first
    // check. The level has not been initialised yet, so unloading its scene is enough. The scene
    // cannot be null here, as newLevel was found in it.
    if (backRequested) {
        if (scene != gameObject()->scene() && !scene->persistent()) co_await UnloadScene(scene);
        co_return;
    }
    if (onLevelPrepared) onLevelPrepared(newLevel);
    // SetWin and SetLose act only in RUN, so a result reported while the level is still being
    // initialised is ignored. The first update, with a time step of 0, comes after the switch to
    // RUN and can already end the level.
    InitLevel(newLevel, isRefresh);
    state = State::RUN;
    newLevel->UpdateLevel(0);
    if (fadeout)
        if (UIManager* views = UIManager::Instance()) co_await views->FadeOutOverlay();
}

engine::Routine Game::UnloadLevelScene(Base::Level* old) {
    engine::Scene* scene = old->gameObject() ? old->gameObject()->scene() : nullptr;
    if (scene && scene != gameObject()->scene() && !scene->persistent()) {
        co_await UnloadScene(scene);
    } else if (scene) {
        // Every level lives in a scene of its own; unloading this one would take the flow
        // controller (or what must persist) with it.
        engine::Log::Error(std::string(TAG) + "the level shares the scene \"" + scene->name() +
                           "\" that must stay; it is not unloaded");
    }
}

void Game::InitLevel(Base::Level* newLevel, bool isRefresh) {
    CheckRewardedAds();
    if (GameApplication* a = GameApplication::Instance()) a->ForgetPendingAdvance();
    if (GameHud* h = GetGameHud()) h->ClearProgress();
    // Set before Init and BeginLevel, so that calls the level makes back into the controller find
    // it in place.
    level = engine::Ref<Base::Level>(newLevel);
    deltaTime = 0;
    if (newLevel) {
        newLevel->Init(this);
        newLevel->BeginLevel(isRefresh);
    }
    GameApplication* app = GameApplication::Instance();
    // Sent on each start, refreshes included, but only when there is a level list; index 3 gives
    // the event level_attempts_3.
    if (app && app->HasLevelList())
        Orvane::SDK::TrackingManager::Instance()->SendEvent(
            "level_attempts_" + std::to_string(app->GetLevelIndex()), LevelEventValue(*app));
}

// Must run while the old level's scene is still loaded, since EndLevel is called on the level
// itself. A refresh keeps the level variables.
void Game::UninitLevel(Base::Level* oldLevel, bool isRefresh) {
    if (!isRefresh) ClearLevelVariables();
    if (oldLevel) oldLevel->EndLevel(isRefresh);
}

// The first result stands: once the state is RESULT, a later win or loss is ignored. Both values
// are stored before SetState so that anything reacting to the change reads the new result.
void Game::SetWin(bool showInterstitialAllowed) {
    if (state != State::RUN) return;
    hasWon = true;
    showInterstitial = showInterstitialAllowed;
    SetState(State::RESULT);
}

void Game::SetLose() {
    if (state != State::RUN) return;
    hasWon = false;
    SetState(State::RESULT);
}

// Continues once the result icon has played. A loss reloads the level after the interstitial step.
// A win without a level list has no next level to offer, so the same level is loaded again.
void Game::NotifyEndResult() {
    if (state != State::RESULT) return;
    GameApplication* app = GameApplication::Instance();
    if (!hasWon) {
        engine::Ref<Game> self(this);
        ShowInterstitial([self] {
            if (Game* g = self.Get()) g->ResetLevel(true);
        });
        return;
    }
    if (!app || !app->HasLevelList()) {
        ResetLevel(true);
        return;
    }
    Base::Level* l = level.Get();
    // The rate prompt comes once: on the first win of the campaign level at RateLevel.
    if ((l && l->HasPlayed()) || app->GetLevelIndex() != app->RateLevel)
        PushWinView();
    else
        PushRateView();
}

void Game::PushWinView() {
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Info(std::string(TAG) + "no view manager: \"UI/Views/Win\" is not shown");
        return;
    }
    // The view is delivered through a callback, and the controller may have gone by then; hence
    // the Ref rather than this.
    engine::Ref<Game> self(this);
    views->PushView("UI/Views/Win", UILayer::FOREGROUND, [self](UIView* view) {
        Game* g = self.Get();
        auto* win = dynamic_cast<WinScreen*>(view);
        if (!g || !win) return;
        win->Init(g->GetLevel(), g->showInterstitial);
    });
}

void Game::PushRateView() {
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Info(std::string(TAG) + "no view manager: \"UI/Views/Rate\" is not shown");
        return;
    }
    engine::Ref<Game> self(this);
    views->PushView("UI/Views/Rate", UILayer::FOREGROUND, [self](UIView* view) {
        Game* g = self.Get();
        if (!g) return;
        auto* rate = dynamic_cast<RateScreen*>(view);
        if (!rate) {
            // Without the prompt the player still gets the win screen and the coins.
            g->PushWinView();
            return;
        }
        rate->SetCloseCallback([self] {
            if (Game* game = self.Get()) game->PushWinView();
        });
    });
}

// The reset is not forced, so if the level has left RUN by the time the interstitial step
// finishes, nothing is reloaded.
void Game::RetryLevel() {
    engine::Ref<Game> self(this);
    ShowInterstitial([self] {
        if (Game* g = self.Get()) g->ResetLevel(false);
    });
}

// The cases go from free to paid: debug mode skips without an ad, a level already played skips
// with an interstitial allowed, and otherwise a rewarded video has to grant the win. With no video
// available the call changes nothing.
void Game::SkipLevel() {
    GameApplication* app = GameApplication::Instance();
    if (state == State::LOADING || !app || !app->HasLevelList()) return;
    CheckRewardedAds();
    if (app->IsDebugMode()) {
        ForceWin(false);
    } else if (app->PlayedLevel()) {
        ForceWin(true);
    } else if (HasRewardedAds()) {
        engine::Ref<Game> self(this);
        ShowRewardedVideo(
            [self] {
                if (Game* g = self.Get()) g->ForceWin(false);
            },
            [self] {
                if (Game* g = self.Get()) g->CheckRewardedAds();
            });
    }
}

void Game::ForceWin(bool showInterstitialAllowed) {
    // Recorded before the level is told to win. The console's EndLevelAsWon goes straight to
    // SetWin instead and so leaves the level unrecorded.
    if (GameApplication* app = GameApplication::Instance()) app->SaveLevel();
    if (Base::Level* l = level.Get()) l->NotifyForceWin(showInterstitialAllowed);
}

void Game::BackToPlaylist(UIView* view) {
    if (backLoad.IsRunning()) {
        engine::Log::Info(std::string(TAG) + "already on the way back to the song list");
        return;
    }
    // A load that runs is not cut short (its scene would stay loaded and unowned): it
    // stops at its next step, and the way back waits for it.
    backRequested = levelLoad.IsRunning();
    backLoad = StartRoutine(BackToPlaylistRoutine(engine::Ref<UIView>(view)));
}

engine::Routine Game::BackToPlaylistRoutine(engine::Ref<UIView> view) {
    while (levelLoad.IsRunning()) co_await engine::NextFrame();
    backRequested = false;
    // LOADING holds until the song list is ready, which keeps SkipLevel, SetWin, SetLose and
    // unforced resets from acting on a level that is going away.
    state = State::LOADING;
    if (UIManager* views = UIManager::Instance()) co_await views->FadeInOverlay();
    if (UIView* v = view.Get()) v->OnClose();
    HideHUD();
    Base::Level* old = level.Get();
    // As in a load, the reference is emptied first and the old level ended before its scene is
    // unloaded.
    level.Reset();
    UninitLevel(old, false);
    if (old) co_await UnloadLevelScene(old);
    co_await engine::NextFrame();
    engine::Resources::UnloadUnusedAssets();
    co_await engine::NextFrame();
    ShowLevelSelection();
    if (UIManager* views = UIManager::Instance()) co_await views->WaitForReady();
    state = State::SELECT_LEVEL;
    if (UIManager* views = UIManager::Instance()) co_await views->FadeOutOverlay();
}

// The name is copied up front because the scene pointer may no longer be valid after the wait. The
// roots are switched off first, so the scene's objects are already inactive during that frame.
engine::Routine Game::UnloadScene(engine::Scene* scene) {
    std::string name = scene->name();
    for (engine::Object* root : scene->GetRootObjects()) root->SetActive(false);
    co_await engine::NextFrame();
    // The scene may have gone meanwhile; find it again by name.
    engine::World* world = engine::World::Get();
    engine::Scene* still = world ? world->GetSceneByName(name) : nullptr;
    if (!still) co_return;
    auto op = world->UnloadSceneAsync(still);
    // No operation means that the unload was not started, so there is nothing to wait for.
    if (!op) co_return;
    co_await op;
}

void Game::ShowLevelSelection() {
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Info(std::string(TAG) + "no view manager: \"UI/Views/LevelSelection\" is not shown");
        return;
    }
    views->PushView("UI/Views/LevelSelection", UILayer::FOREGROUND);
}

void Game::ShowEndGame() {
    if (UIManager* views = UIManager::Instance()) views->PushView("UI/Views/EndGame", UILayer::FOREGROUND);
}

// Returns an empty string when the song has no usable bundle, and callers treat that as not
// playable. A remote song named "MySong" gives "/mysong" under the persistent data folder,
// provided that it is cached; a local one uses its catalogue path under the streaming assets.
std::string Game::GetSongBundlePath(const SongData& song) const {
    std::string path;
    switch (song.dataPath.location) {
        case DataLocation::REMOTE: {
            std::string lower = song.name;
            // The cast to unsigned char is needed because tolower is undefined for negative values
            // other than EOF, which a plain char can hold for non-ASCII bytes.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            GameApplication* app = GameApplication::Instance();
            if (!app || !app->HasCachedBundle(lower)) return "";
            // The break leads to the refusal after the switch, where path is still empty.
            if (!engine::Resources::IsSafeRelativePath(lower)) break;
            return engine::Folders::PersistentData() + "/" + lower;
        }
        case DataLocation::LOCAL_STREAMING:
            if (!engine::Resources::IsSafeRelativePath(song.dataPath.path)) break;
            return engine::Folders::StreamingAssets() + "/" + song.dataPath.path;
        default:
            return "";
    }
    // Catalogue texts come from a downloaded archive: a path that leaves its folder is refused.
    engine::Log::Error(std::string(TAG) + "song \"" + song.name + "\" names a bundle outside its folder");
    return path;
}

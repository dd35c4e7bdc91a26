#pragma once
// The start-up: the boot scene's one component, the first of the game's own objects to run.
//
// At creation it checks its configuration asset (`gameInfo`): without one it logs "Please add
// your GameInfo object to run the game" and stops there (CreationFailed() tells the program,
// which exits non-zero). Otherwise it wakes the ad analytics, the install attribution and the
// tracker, and on its first frame runs one routine that brings the rest up in order:
//   1  the ad SDK's set-up            10 the campaign level list is set
//   2  "open"                         11 the game data (catalogues, progress, manifest)
//   3  "loading_start", the           12 the account manager with its sign-in provider and
//      application object                the cloud store of the player's record
//   4  the "Game" scene (and the      13 the flow controller paused and its start-up branch:
//      view manager)                     the first screen or level (FirstScreenReached)
//   5  the splash "UI/Views/Splash"   14 the splash kept SPLASH_MIN_SECONDS of real time from 3
//   6  device facts and a connection  15 the splash popped, the overlay faded out
//      check (off the main thread)    16 "BUILD_NUMBER" saved, "loading_end", unused assets go
//   7  the default cross-promotion    17 the banner, the boot scene unloaded
//   8  online: the maker user id and  18 reward videos checked and registered, the flow
//      the remote configuration          controller resumed (IsBootLoaded is true from 16)
//   9  offline: the device's (or, after a new build, the shipped) configuration
// Every step that waits without a limit of its own logs a warning after 15 s of real time
// (SlowWaitWarning); each service it waits on has its own time-outs and fallbacks.
//
// A campaign none of whose levels the catalogue holds becomes the catalogue's songs.
// A configuration without a level list keeps the current campaign; at start-up, with none
// yet, the shipped configuration's list is taken (an empty campaign when it has none either,
// so the start goes on to the level selection instead of waiting for ever).
//
// Afterwards the component stays for the whole run: when the window regains focus it checks
// the connection again (off the main thread, one check at a time) and, online, asks for the
// maker user id if none is known and for the remote configuration if no online one came yet;
// at most one of each request runs however often focus comes back.
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "flow/SlowWaitWarning.h"
#include "shell/orvane/GameInfo.h"
#include "shell/utilities/SingletonPersistent.h"

class Game;
class GameApplication;
namespace Orvane {
struct GameConfig;
}
namespace engine {
class Scene;
}

class Boot : public Orvane::Utilities::SingletonPersistent<Boot> {
    DG_COMPONENT("Boot")
public:
    static constexpr const char* SCENE = "Boot";
    static constexpr const char* MISSING_GAME_INFO = "Please add your GameInfo object to run the game";
    static constexpr double SPLASH_MIN_SECONDS = 3;
    static constexpr const char* SPLASH_VIEW = "UI/Views/Splash";

    std::shared_ptr<Orvane::GameInfo> gameInfo;
    // The remote configuration is never asked for; the device's configuration is taken.
    bool ForceTestOfflineData = false;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("gameInfo", gameInfo);
        v("ForceTestOfflineData", ForceTestOfflineData);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // Whether the last boot object made failed its creation (no configuration asset).
    static bool CreationFailed() { return creationFailed; }
    // Tests and tools: a GameInfo JSON file that the next boot object takes in place of its
    // scene's asset (a file that cannot be read counts as none). Empty: the asset.
    static void SetGameInfoFile(std::string file) { gameInfoFile = std::move(file); }

    bool IsBootLoaded() const { return isBootLoaded; }
    bool IsInternetConnected() const { return isInternetConnected; }
    void SetInternetConnected(bool value) { isInternetConnected = value; }
    // The start-up branch has opened the first screen or level (step 13).
    bool FirstScreenReached() const { return firstScreenReached; }
    // Seconds of the game's real-time clock (headless: the manual clock) from step 3 to the
    // first screen.
    double GetFirstScreenSeconds() const { return firstScreenSeconds; }
    // The routine has ended (step 18).
    bool IsDone() const { return done; }

    void OnOVUIDCallback(const std::string& ovuid);
    void OnGameConfigResponse(const Orvane::GameConfig& config);
    void OnInternetConnectionResponse(bool isConnected);

private:
    engine::Routine BootRoutine();
    engine::Routine StartServices();
    engine::Routine LoadConfiguration();
    engine::Routine StartAccounts();
    engine::Routine ShowFirstScreen();
    engine::Routine EndSplash();
    engine::Routine TakeShippedLevelList();
    engine::Routine RequestOVUID();
    engine::Routine CheckNewConfig();
    void CheckConnection();
    // After the catalogues are read: a campaign of which no level is a catalogue song becomes
    // the catalogue's songs.
    static void KeepPlayableCampaign(GameApplication& app);
    // Names the step the routine now waits on, for the slow-wait warning.
    void Waiting(std::string what) { slowStep.Begin("[Boot] ", std::move(what)); }

    static inline bool creationFailed = false;
    static inline std::string gameInfoFile;

    bool isBootLoaded = false;
    bool isInternetConnected = false;
    bool isDeviceLoaded = false;
    bool connectionKnown = false;
    bool firstScreenReached = false;
    bool done = false;
    double startLoadingTime = 0;
    double firstScreenSeconds = 0;
    std::string bootSceneName;
    engine::Ref<Game> game;
    SlowWaitWarning slowStep;
    bool checkingConnection = false;
    engine::RoutineHandle ovuidRequest;
    engine::RoutineHandle configCheck;
    engine::RoutineHandle shippedLevels;
};

#pragma once
// The flow controller: owns the flow state, drives the running level each frame while the
// state is RUN, counts nested pauses against the engine's time scale, keeps the per-level
// variables, relays reward-video availability and coin changes to the screens, wraps the
// reward-video and interstitial calls, owns the menu music source and shows the HUD.
//
// Views: the HUD, the level selection and the result screens are pushed and popped through
// the view manager, which answers through the load callbacks (OnHUDLoaded, ...); without a
// manager the request logs a line and changes nothing. A view template that is missing is
// logged by the manager and the flow goes on without it.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "flow/ApplicationLevelHost.h"
#include "flow/GameHud.h"
#include "services/accounts/AccountManager.h"

class UIView;
struct SongData;
namespace Base {
class Level;
}
namespace engine {
class Scene;
}

class Game : public engine::Component, public ApplicationLevelHost {
    DG_COMPONENT("Game")
public:
    enum class State : int32_t {
        IDLE = -1,
        LOADING = 0,
        RUN = 1,
        RESULT = 2,
        SELECT_LEVEL = 3,
        LOGIN = 4,
        LOGIN_MERGE = 5,
    };
    using Callback = std::function<void()>;

    // The menu and level music source, assigned in the scene.
    engine::Ref<engine::AudioSource> backgroundMusicSource;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("backgroundMusicSource", backgroundMusicSource);
    }

    static Game* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // State. Entering RESULT plays the result sound, reports a win and shows the HUD's
    // result icon; every other change is a plain assignment.
    void SetState(State newState);
    State GetState() const { return state; }
    bool IsRunning() const { return state == State::RUN; }
    bool IsLoading() const { return state == State::LOADING; }
    bool HasPlayed() const { return hasPlayed; }
    float GetDeltaTime() const { return deltaTime; }
    // The overlay as the view manager holds it, and as the flow speaks to it.
    UIView* GetHUD() const;
    GameHud* GetGameHud() const;
    Base::Level* GetLevel() const;
    bool HasWon() const { return hasWon; }
    bool ShowsInterstitial() const { return showInterstitial; }

    // Pause counting: the time scale is 0 while any pause is held.
    void PauseGame() override;
    // An unmatched resume cannot drive the count below 0.
    void ResumeGame() override;
    bool IsPaused() const { return pauseCount > 0; }
    int GetPauseCount() const { return pauseCount; }
    // The time scale while not paused.
    void SetGameSpeed(float value);

    // Per-level variables, untyped; a name read with GetLevelIntVariable holds an int.
    void ClearLevelVariables() { levelVariableMap.clear(); }
    void SetLevelVariable(const std::string& name, std::any value);
    // Null when there is no such variable.
    const std::any* GetLevelVariable(const std::string& name) const;
    int GetLevelIntVariable(const std::string& name, int defaultValue) const;

    // Callback lists, called in registration order; an unregister removes the last equal
    // entry. Member functions of components are skipped once their target is destroyed.
    template <class T>
    void RegisterRewardedAdStatusCallback(T* target, void (T::*method)()) {
        OnRewardedAdStatusCallback.Add(target, method);
    }
    template <class T>
    void UnregisterRewardedAdStatusCallback(T* target, void (T::*method)()) {
        OnRewardedAdStatusCallback.Remove(target, method);
    }
    void RegisterRewardedAdStatusCallback(Callback fn, engine::CallbackKey key) {
        OnRewardedAdStatusCallback.Add(std::move(fn), key);
    }
    void UnregisterRewardedAdStatusCallback(const engine::CallbackKey& key) {
        OnRewardedAdStatusCallback.Remove(key);
    }
    template <class T>
    void RegisterCoinChangedCallback(T* target, void (T::*method)()) {
        OnCoinChangedCallback.Add(target, method);
    }
    template <class T>
    void UnregisterCoinChangedCallback(T* target, void (T::*method)()) {
        OnCoinChangedCallback.Remove(target, method);
    }
    void RegisterCoinChangedCallback(Callback fn, engine::CallbackKey key) {
        OnCoinChangedCallback.Add(std::move(fn), key);
    }
    void UnregisterCoinChangedCallback(const engine::CallbackKey& key) { OnCoinChangedCallback.Remove(key); }
    void NotifyCoinChanged() { OnCoinChangedCallback.Invoke(); }

    // Rewarded video. In the debug mode, or without an application object, a video counts as
    // available and showing one succeeds at once.
    void CheckRewardedAds();
    void RegisterRewardedAds();
    void UnregisterRewardedAds();
    void OnRewardedVideoLoaded(bool value);
    bool HasRewardedAds() const;
    void ShowRewardedVideo(Callback onSuccess, Callback onFailure);
    void OnEndRewardedVideo(bool success, const Callback& onSuccess, const Callback& onFailure);

    // The revive offer after a crash: a video is ready, or the debug mode is on.
    bool CanOfferRevive() const override;
    // Pushes "UI/Views/Revive" linked to the level; a screen that cannot be made answers
    // OnReviveFailed. False without a view manager.
    bool ShowReviveView(Base::Level& level, Base::ReviveAnswer& answer) override;

    // Interstitial; onFinished runs once the ad is over, or at once when none is shown.
    void ShowInterstitial(Callback onFinished);

    // Menu music. A request is ignored while a music load runs, and when the name is the
    // current one.
    void SetBackgroundMusicClip(const std::string& name, std::shared_ptr<engine::AudioClip> clip,
                                bool autoPlay);
    // Loads the song's "music" clip from its bundle, then sets it as above.
    void SetBackgroundMusicClip(const std::string& name, bool autoPlay);
    void PlayBackgroundMusicClip(float time) override;
    void StopBackgroundMusicClip() override;
    const std::string& GetBackgroundMusicName() const { return backgroundMusicName; }
    const std::shared_ptr<engine::AudioClip>& GetBackgroundMusicClip() const { return backgroundMusicClip; }
    bool IsPlayingBackgroundMusicClip() const { return isPlayingBackgroundMusicClip; }
    bool IsLoadingBackgroundMusic() const { return isLoadingMusic; }

    // HUD.
    void ShowHUD();
    void OnHUDLoaded(UIView* view);
    void HideHUD();
    void OnHUDUnloaded();
    void ShowDebugButton();
    // A copy of the template under the HUD's attachment root, its component T (null without
    // a HUD, or when the copy has no T).
    template <class T>
    T* AddHUDAttachmentObject(const engine::Template& t) {
        GameHud* h = GetGameHud();
        engine::Object* o = h ? h->AddAttachmentObject(t) : nullptr;
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A copy of the template as a child of the flow controller's own object (kept across
    // level scenes; the selection screen places its car carousel with it).
    engine::Object* CreateChildFromTemplate(const engine::Template& t);

    // Levels.
    // Starts the campaign at its first unplayed level; false (nothing started) for a song
    // that is unknown, neither owned nor free, or without a bundle.
    bool BeginLevel(UIView* view);
    // Starts one named level as a solo level.
    void BeginLevel(const std::string& levelName, UIView* view);
    // Loads the level at the campaign cursor.
    void LoadLevel(bool fadeout, UIView* view);
    // Reloads the current level keeping its music, beatmap and level variables; unless
    // forced, only while RUN.
    void ResetLevel(bool force);
    void InitLevel(Base::Level* newLevel, bool isRefresh);
    void UninitLevel(Base::Level* oldLevel, bool isRefresh);
    // Only while RUN.
    void SetWin(bool showInterstitial) override;
    void SetLose() override;
    // After the result icon: a loss shows an interstitial and reloads the level; a win
    // without a campaign list reloads it; any other win opens "UI/Views/Win", or first
    // "UI/Views/Rate" on the first win of the campaign's rate level.
    void NotifyEndResult();
    void RetryLevel() override;
    void SkipLevel() override;
    void ForceWin(bool showInterstitial);
    // Tears the level down and opens the level selection; the flow ends in SELECT_LEVEL.
    void BackToPlaylist(UIView* view);
    void BackToPlaylist() override { BackToPlaylist(nullptr); }
    // Pushes "UI/Views/LevelSelection" on the foreground layer.
    void ShowLevelSelection();
    // Pushes "UI/Views/EndGame" on the foreground layer (no flow of the game opens it).
    void ShowEndGame();
    // The garage screen "UI/Views/Garage" behind an overlay fade; neither changes the state.
    // A request while a garage fade runs is ignored (logged).
    void OpenGarage();
    void CloseGarage();
    bool IsGarageFadeRunning() const { return garageFade.IsRunning(); }
    // Where the last won level stopped its song; the win screen resumes the menu music there.
    void SetMusicStopTime(double seconds) override { musicStopTime = seconds; }
    double GetMusicStopTime() const { return musicStopTime; }
    // The bundle file of a song; empty when it has none.
    std::string GetSongBundlePath(const SongData& song) const;
    // Whether a level load or the way back to the playlist is running. A load asked for
    // meanwhile is ignored (logged); the way back asked for during a load waits for it,
    // and the load leaves its scene unplayed.
    bool IsLoadRunning() const { return levelLoad.IsRunning() || backLoad.IsRunning(); }
    // Start-up branches (GameStartup.cpp): what the player sees first, chosen from the saved
    // sign-in state, and the same routes when the login or merge screen ends.
    // Startup: a guest plays, an unknown player sees "UI/Views/Login", a provider signs in
    // silently (success plays, failure shows the login screen, a conflict "UI/Views/Merge").
    engine::Routine Startup();
    engine::Routine CheckAutoLogin(Orvane::Accounts::AccountManager::SignInState signInState);
    // The first unplayed campaign level, or the level selection (with a random song of the
    // campaign as menu music) when none remains or it cannot start; `view`, the screen that
    // led here, is closed on the way either way and the overlay fades out at the end.
    engine::Routine StartupPlay(engine::Ref<UIView> view);
    engine::Routine StartupLogin();
    engine::Routine StartupLoginMerge();
    engine::Routine StartupLevelSelection(engine::Ref<UIView> view);
    // The end callbacks of the login and merge screens: each goes on to play.
    void EndLoginView(UIView* view);
    void EndLoginMergeView(UIView* view);
    // Begins the named level as a solo level; the routine ends once it runs.
    void StartupSolo(const std::string& levelName, UIView* view);
    bool IsStartupSoloRunning() const { return startupSolo.IsRunning(); }
    // Push the screens with their end callbacks wired.
    void ShowLogin();
    void ShowLoginMerge();

    // Called with each level a load brings up, its music and chart in place, just before it
    // starts (also on a reload): tools that play levels outside the menus set their own
    // chart or car here.
    std::function<void(Base::Level*)> onLevelPrepared;

private:
    engine::Routine LoadBackgroundMusic(std::string name, bool autoPlay);
    void StartLoad(const std::string& name, bool isRefresh, bool fadeout, UIView* view);
    engine::Routine LoadLevelRoutine(std::string name, bool isRefresh, bool fadeout,
                                     engine::Ref<UIView> view);
    engine::Routine UnloadLevelScene(Base::Level* old);
    engine::Routine BackToPlaylistRoutine(engine::Ref<UIView> view);
    engine::Routine UnloadScene(engine::Scene* scene);
    engine::Routine GarageRoutine(bool open);
    engine::Routine StartupSoloRoutine(std::string levelName, engine::Ref<UIView> view);
    // Ends once the level runs, or the flow went back to the selection instead.
    engine::Routine WaitForLevelRunning();
    void PushWinView();
    void PushRateView();

    static inline engine::Ref<Game> instance_;

    State state = State::IDLE;
    engine::Ref<Base::Level> level;
    engine::Ref<UIView> hud;
    bool hasRewardedAds = false;
    float deltaTime = 0;
    int pauseCount = 0;
    float gameSpeed = 1;
    std::map<std::string, std::any> levelVariableMap;
    bool hasWon = false;
    bool showInterstitial = true;
    engine::Multicast<> OnRewardedAdStatusCallback;
    engine::Multicast<> OnCoinChangedCallback;
    std::shared_ptr<engine::AudioClip> backgroundMusicClip;
    std::string backgroundMusicName;
    bool isPlayingBackgroundMusicClip = false;
    bool isLoadingMusic = false;
    engine::RoutineHandle musicLoad;
    bool hasPlayed = false;
    engine::RoutineHandle levelLoad;
    engine::RoutineHandle backLoad;
    engine::RoutineHandle garageFade;
    engine::RoutineHandle startupSolo;
    bool backRequested = false;
    // The name the last level was loaded under (a solo level's own, outside the campaign).
    std::string loadedLevelName;
    double musicStopTime = 0;
};

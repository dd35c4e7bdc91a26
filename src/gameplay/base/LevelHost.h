#pragma once
// What a level asks of the game around it. The flow controller implements it and hands
// itself to the level in Init; a level scene run on its own gets the standalone host the
// flow registers (the application's data, no flow). The level never names the flow.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "shell/catalogue/GameParams.h"

namespace engine {
class Template;
}

namespace Base {

class Level;

// The car the garage puts on the road: its template and, when the player has a saved
// look for it, the look. Empty templates leave the scene's own choice in place.
struct CarChoice {
    std::string carName;
    std::shared_ptr<engine::Template> car;
    bool hasLook = false;
    int color = 0;
    int finishType = 0;
    int wheel = 0;
    int hat = -1;
    engine::Color colorValue{1, 1, 1, 1};
    std::shared_ptr<engine::Template> wheelTemplate;  // null: the car's own wheels
    std::shared_ptr<engine::Template> hatTemplate;    // null: no hat
};

// Answers a revive offer: exactly one of the two is called, later.
class ReviveAnswer {
public:
    virtual ~ReviveAnswer() = default;
    virtual void OnRevive() = 0;
    virtual void OnReviveFailed() = 0;
};

// A screen a level opens over itself (the pause and revive screens): linked to the level
// once shown, it calls the level back (Unpause, OnRevive, ...) by the level's own type.
class LevelScreen {
public:
    virtual ~LevelScreen() = default;
    virtual void LinkLevel(Level& level) = 0;
};

class LevelHost {
public:
    virtual ~LevelHost() = default;

    // The flow.
    virtual void PauseGame() = 0;
    virtual void ResumeGame() = 0;
    virtual void SetWin(bool showInterstitial) = 0;
    virtual void SetLose() = 0;
    virtual void BackToPlaylist() = 0;
    // An interstitial ad, then the same level again (only while it runs).
    virtual void RetryLevel() = 0;
    // Wins the level outright where the player may skip it (a completed level, a watched
    // reward video, the debug mode); nothing otherwise.
    virtual void SkipLevel() = 0;
    // The song position at which the level stopped its music at the win, so that the menu
    // music goes on from there.
    virtual void SetMusicStopTime(double seconds) = 0;
    virtual void PlayBackgroundMusicClip(float time) = 0;
    virtual void StopBackgroundMusicClip() = 0;
    // After a crash: whether the player may be offered to drive on (a rewarded video is
    // ready, or the debug mode is on).
    virtual bool CanOfferRevive() const = 0;
    // Shows the revive screen linked to the level; the answer comes later through
    // `answer`, which lives as long as the level (a screen that cannot be shown answers
    // OnReviveFailed). False when there is nothing to show it on: the caller treats it as
    // a refusal.
    virtual bool ShowReviveView(Level& level, ReviveAnswer& answer) = 0;

    // The application's data.
    virtual bool PlayedLevel() const = 0;
    virtual std::string GetLevelName() const = 0;
    virtual int GetAudioOffset() const = 0;
    virtual const GameParams& GetGameParams() const = 0;
    virtual void SaveLevel() = 0;
    virtual void AddCoin(int value) = 0;
    // The active car of the garage and its look.
    virtual CarChoice ChooseCar() const = 0;

    // The standalone host a level scene run without a flow controller uses; registered by
    // the flow at start-up, null before.
    using StandaloneFactory = LevelHost* (*)();
    static void SetStandaloneFactory(StandaloneFactory factory);
    static LevelHost* Standalone();
};

}  // namespace Base

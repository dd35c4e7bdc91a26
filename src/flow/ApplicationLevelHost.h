#pragma once
// The data half of what a level asks of the game, answered from the application object:
// the played flag, the level's name, the audio offset, the coin rules and balance, the
// level's save and the garage's active car. The flow controller adds the flow half; a
// level scene run on its own gets StandaloneLevelHost, whose flow half only logs.
#include "gameplay/base/LevelHost.h"

class ApplicationLevelHost : public Base::LevelHost {
public:
    bool PlayedLevel() const override;
    std::string GetLevelName() const override;
    int GetAudioOffset() const override;
    const GameParams& GetGameParams() const override;
    void SaveLevel() override;
    void AddCoin(int value) override;
    // The garage's active car (the player's record's; the catalogue's default car when it
    // names none or one the catalogue no longer has) with the player's saved look; a part that cannot be
    // fitted is logged and falls back to the car's default.
    Base::CarChoice ChooseCar() const override;
};

class StandaloneLevelHost final : public ApplicationLevelHost {
public:
    // Makes the application object when there is none yet.
    static LevelHost* Get();

    void PauseGame() override {}
    void ResumeGame() override {}
    void SetWin(bool showInterstitial) override;
    void SetLose() override;
    void BackToPlaylist() override;
    void RetryLevel() override;
    void SkipLevel() override;
    void SetMusicStopTime(double) override {}
    void PlayBackgroundMusicClip(float) override {}
    void StopBackgroundMusicClip() override {}
    bool CanOfferRevive() const override { return false; }
    bool ShowReviveView(Base::Level&, Base::ReviveAnswer&) override { return false; }
};

#pragma once
// What the screens over a level are tested with: the shipped view manager and view
// templates, and a music level that never began, hosted by a host that records what the
// level asked of the flow.
#include <string>
#include <vector>

#include "gameplay/base/LevelHost.h"
#include "gameplay/music/Level.h"
#include "support/ViewTestSupport.h"

namespace leveltest {

class RecordingHost : public Base::LevelHost {
public:
    std::vector<std::string> calls;

    void PauseGame() override { calls.push_back("PauseGame"); }
    void ResumeGame() override { calls.push_back("ResumeGame"); }
    void SetWin(bool) override { calls.push_back("SetWin"); }
    void SetLose() override { calls.push_back("SetLose"); }
    void BackToPlaylist() override { calls.push_back("BackToPlaylist"); }
    void RetryLevel() override { calls.push_back("RetryLevel"); }
    void SkipLevel() override { calls.push_back("SkipLevel"); }
    void SetMusicStopTime(double) override {}
    void PlayBackgroundMusicClip(float) override {}
    void StopBackgroundMusicClip() override {}
    bool CanOfferRevive() const override { return true; }
    bool ShowReviveView(Base::Level&, Base::ReviveAnswer&) override { return false; }
    bool PlayedLevel() const override { return false; }
    std::string GetLevelName() const override { return "song"; }
    int GetAudioOffset() const override { return 0; }
    const GameParams& GetGameParams() const override { return params; }
    void SaveLevel() override {}
    void AddCoin(int) override {}
    Base::CarChoice ChooseCar() const override { return {}; }

    GameParams params;
};

// A music level that counts the revive answers it gets.
class AnsweredLevel : public Music::Level {
    DG_COMPONENT("TestAnsweredLevel")
public:
    int revived = 0;
    int failed = 0;
    void OnRevive() override { revived++; }
    void OnReviveFailed() override { failed++; }
};

class LevelScreenTest : public viewtest::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        level = engine::Object::Create("Level")->AddComponent<AnsweredLevel>();
        level->Init(&host);
    }

    RecordingHost host;
    AnsweredLevel* level = nullptr;
};

}  // namespace leveltest

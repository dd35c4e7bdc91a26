/*
 * Drives AudioSource components through a world and listens to what a manual device captures. Each
 * test gets its own rig and world, and the rig's system is installed as the shared instance
 * through which components reach the mixer. Frame() ticks the world and then advances the audio by
 * the same time, so fields changed by a test are picked up before the next buffers are rendered.
 * The tests cover loading from a scene, direct calls, the life of a voice, and sources without a
 * known group or any audio system.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestUtil.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using engine::AudioSource;
using engine::Object;
using namespace audiotest;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = std::make_unique<Rig>(256);
        engine::AudioSystem::SetInstance(rig->system.get());
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.01));
        tone = Constant(48000, 0.8f);
        engine::Resources::Add<engine::AudioClip>("Sounds/test_tone", tone);
    }
    void TearDown() override {
        // The world goes first, because its sources hold voices of the rig's system and give them
        // back when destroyed.
        world.reset();
        engine::Resources::Unload("Sounds/test_tone");
        rig.reset();
    }
    // One frame of the game and the same time of audio.
    void Frame() {
        world->Tick();
        // 10 ms at 48 kHz is 480 frames, not a whole number of 256-frame buffers, so one Frame()
        // may render one buffer or two.
        rig->device->Advance(480);
    }
    float Last() const { return rig->Left(rig->CapturedFrames() - 1); }

    std::unique_ptr<Rig> rig;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::AudioClip> tone;
};

const char* kScene = R"({ "objects": [
  { "name": "Music", "components": [
    { "type": "AudioSource", "clip": { "asset": "Sounds/test_tone" }, "loop": true, "volume": 0.5,
      "pitch": 1.0, "outputGroup": "Music" } ] } ] })";

TEST_F(AudioSourceTest, SceneSourcePlaysOnAwakeWithItsFields) {
    // Halves the Music group, so the source is heard at 0.8 * 0.5 * 0.5 = 0.2 and, once its volume
    // is 1, at 0.4.
    rig->system->SetFloat("MusicVolume", -6.0206f);
    ASSERT_TRUE(world->LoadSceneFromText(kScene, "AudioScene"));
    auto sources = world->FindObjectsOfType<AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    AudioSource* s = sources[0];
    EXPECT_EQ(s->clip, tone);
    EXPECT_TRUE(s->loop);
    EXPECT_TRUE(s->isPlaying());
    Frame();
    EXPECT_NEAR(Last(), 0.8f * 0.5f * 0.5f, 1e-5f);

    // A field written by code is heard from the next frame on.
    s->volume = 1.0f;
    Frame();
    Frame();
    EXPECT_NEAR(Last(), 0.8f * 0.5f, 1e-5f);

    // Looping past the clip's end keeps playing.
    for (int i = 0; i < 120; ++i) Frame();
    // 120 frames of 10 ms are 1.2 s, longer than the one-second tone.
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OperationsReachTheVoice) {
    auto* s = Object::Create("src")->AddComponent<AudioSource>();
    EXPECT_FALSE(s->isPlaying());  // no clip when it woke
    s->clip = Ramp(20000);
    // A position set while stopped is where the scheduled start begins: output frame 2400, 0.05 s
    // on, must carry clip frame 1000.
    s->SetTimeSamples(1000);
    EXPECT_EQ(s->timeSamples(), 1000);
    double at = rig->system->DspTime() + 0.05;
    s->PlayScheduled(at);
    // A source waiting for its scheduled time already counts as playing.
    EXPECT_TRUE(s->isPlaying());
    rig->RenderThrough(2400 + 5);
    EXPECT_EQ(rig->FirstSound(), 2400);
    EXPECT_EQ(RampFrame(rig->Left(2400)), 1000);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->SetTime(0.25);
    EXPECT_EQ(s->timeSamples(), 12000);
    EXPECT_DOUBLE_EQ(s->time(), 0.25);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);

    // A new clip stops the source.
    s->Play();
    // No Frame() comes in between, so the changed field has to be noticed by isPlaying() itself.
    s->clip = Ramp(100);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisableStopsAndDestroyGivesTheVoiceBack) {
    int free = rig->system->FreeVoiceCount();
    Object* o = Object::Create("src");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = tone;
    s->Play();
    EXPECT_EQ(rig->system->FreeVoiceCount(), free - 1);
    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);  // playOnAwake: enabling plays again
    EXPECT_TRUE(s->isPlaying());

    // The copy shares the clip but needs a voice of its own, so a second one leaves the pool.
    Object* copy = world->Instantiate(*o);
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->clip, tone);
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(rig->system->FreeVoiceCount(), free - 2);

    Object::Destroy(o);
    Object::Destroy(copy);
    // The voices are counted only after a tick, so they may come back then and not at the Destroy
    // calls.
    Frame();
    EXPECT_EQ(rig->system->FreeVoiceCount(), free);
}

TEST_F(AudioSourceTest, UnknownGroupIsLoggedAndPlaysOnMaster) {
    auto* s = Object::Create("src")->AddComponent<AudioSource>();
    engine::LogCapture log;
    s->outputGroup = "Drums";
    s->clip = tone;
    s->Play();
    EXPECT_TRUE(log.Contains("Drums"));
    Frame();
    EXPECT_NEAR(Last(), 0.8f, 1e-5f);
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemItIsSilentAndStopped) {
    // Removed before the component exists, so the source never gets a voice. Play() must then do
    // nothing, and the closing Frame() checks that ticking such a source works too.
    engine::AudioSystem::SetInstance(nullptr);
    auto* s = Object::Create("src")->AddComponent<AudioSource>();
    s->clip = tone;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);
    Frame();
}

}  // namespace

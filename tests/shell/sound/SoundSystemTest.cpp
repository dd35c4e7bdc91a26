// The sound system: clip table bounds, effect source pools, the music cross-fader, volumes
// in decibels, the stored settings, and the engine hum.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "support/FlowRig.h"
#include "shell/orvane/OfflineData.h"
#include "shell/sound/AudioSourceCrossFader.h"
#include "shell/sound/EngineSound.h"
#include "shell/sound/SoundSystem.h"

using flowtest::FlowRig;

namespace {

// Runs the sound system, the music cross-fader and the engine hum on the FlowRig fixture and
// checks which sources play, at what volume and pitch. SetUp gives the system one player template
// and a table of seven short clips. Tests start sounds and then move time with Seconds or Frame,
// since fades, clip ends and the first reading of the settings happen as time passes. Volumes are
// kept as fractions from 0 to 1, reach the mixer in decibels, and are stored as JSON through
// OfflineData.
class SoundSystemTest : public FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        sound = Make<SoundSystem>("SoundSystem");
        sound->SFXPlayerPreb = engine::Resources::Load<engine::Template>("Templates/SfxPlayer");
        sound->SFX3DPlayerPreb = sound->SFXPlayerPreb;
        // Valid ids are therefore 0 to 6. At 48000 samples a second each clip lasts 0.1 seconds,
        // which the pool test relies on when it waits for them to end.
        for (int i = 0; i < 7; ++i) sound->clips.push_back(flowtest::ConstantClip(4800, 0.5f));
    }
    engine::AudioSource* MakeSource(const std::string& name) {
        auto* s = engine::Object::Create(name)->AddComponent<engine::AudioSource>();
        // A source from here plays only once the fader starts it.
        s->playOnAwake = false;
        return s;
    }
    float Mixer(const char* parameter) {
        // Volumes map to -80 to 0 decibels, so if the read fails, the leftover 1000 fails the
        // comparison as well.
        float db = 1000;
        EXPECT_TRUE(audio->GetFloat(parameter, db));
        return db;
    }
    SoundSystem* sound = nullptr;
};

TEST_F(SoundSystemTest, IdsOutsideTheClipTablePlayNothing) {
    AudioSourceCrossFader* fader = Make<AudioSourceCrossFader>("Fader");
    fader->sources = {MakeSource("A"), MakeSource("B")};
    sound->MusicCrossFader = fader;
    // The table has 7 clips, so SFX_UNLOCK (7) is outside it.
    for (SoundIDs id : {SoundIDs::EMPTY, SoundIDs::SFX_UNLOCK, static_cast<SoundIDs>(100)}) {
        SCOPED_TRACE(static_cast<int>(id));
        EXPECT_EQ(sound->PlaySFX(id), nullptr);
        EXPECT_EQ(sound->PlayBGM(id), nullptr);
        EXPECT_EQ(sound->PlaySFX3D(id, {1, 2, 3}), nullptr);
    }
    // An id is checked before a source is made, so refused calls leave the pool empty.
    EXPECT_EQ(sound->SFXPoolSize(), 0u);
    EXPECT_EQ(sound->PlaySFXGroup("nope"), nullptr);

    engine::AudioSource* s = sound->PlaySFX(SoundIDs::SFX_SONG_START);
    ASSERT_NE(s, nullptr);
    // An id is an index into the clip table; this one is 6, the last valid entry.
    EXPECT_EQ(s->clip, sound->clips[6]);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->loop);
    engine::AudioSource* music = sound->PlayBGM(SoundIDs::WIN);
    ASSERT_NE(music, nullptr);
    // Music loops and effects do not. That is also what lets an effect source become free again.
    EXPECT_TRUE(music->loop);
    engine::AudioSource* placed = sound->PlaySFX3D(SoundIDs::LOSE, {1, 2, 3});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), engine::Vec3(1, 2, 3));
}

TEST_F(SoundSystemTest, EffectPoolGrowsWhenEverySourcePlaysAndNeverShrinks) {
    engine::AudioSource* first = sound->PlaySFX(SoundIDs::SFX_SELECT);
    engine::AudioSource* second = sound->PlaySFX(SoundIDs::SFX_SELECT);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first source is still playing, so the second call has to make a new one.
    EXPECT_NE(first, second);
    EXPECT_EQ(sound->SFXPoolSize(), 2u);
    EXPECT_EQ(first->transform().parent(), &sound->transform());

    first->Stop();
    EXPECT_EQ(sound->PlaySFX(SoundIDs::SFX_BACK), first);  // a free one is reused
    EXPECT_EQ(sound->SFXPoolSize(), 2u);
    // Both sources are busy again at this point, so the pool grows to three.
    EXPECT_NE(sound->PlaySFX(SoundIDs::SFX_BACK), nullptr);
    EXPECT_EQ(sound->SFXPoolSize(), 3u);

    Seconds(0.5);  // every clip has played out
    // All three sources are idle now, and the first one made is chosen again. The pool keeps its
    // size.
    EXPECT_EQ(sound->PlaySFX(SoundIDs::SFX_BACK), first);
    EXPECT_EQ(sound->SFXPoolSize(), 3u);

    // With one id in the group the pick is certain: SFX_SELECT, index 1 in the table.
    sound->AddSoundGroup("ui", SoundIDs::SFX_SELECT);
    engine::AudioSource* grouped = sound->PlaySFXGroup("ui");
    ASSERT_NE(grouped, nullptr);
    EXPECT_EQ(grouped->clip, sound->clips[1]);
}

TEST_F(SoundSystemTest, TemplateWithoutSourceIsLoggedAndYieldsNull) {
    sound->SFXPlayerPreb = engine::Resources::Load<engine::Template>("Templates/NoSource");
    engine::LogCapture log;
    EXPECT_EQ(sound->PlaySFX(SoundIDs::SFX_SELECT), nullptr);
    EXPECT_TRUE(log.Contains("[SoundSystem]SFXPlayerPreb had issue"));
    // The unusable player must not stay in the pool, where later calls would come across it.
    EXPECT_EQ(sound->SFXPoolSize(), 0u);
    // An empty template pointer is handled like one without a source: logged, with null returned.
    sound->AmbPlayerPreb.reset();
    EXPECT_EQ(sound->GetAmbAudioSource(), nullptr);
    EXPECT_TRUE(log.Contains("[SoundSystem]AmbPlayerPreb had issue"));
}

TEST_F(SoundSystemTest, SecondCrossFadeWithinASecondRestartsTheFadingOutSource) {
    AudioSourceCrossFader* fader = Make<AudioSourceCrossFader>("Fader");
    engine::AudioSource* a = MakeSource("A");
    engine::AudioSource* b = MakeSource("B");
    fader->sources = {a, b};
    // 480000 samples last 10 seconds, far longer than the whole test, so a source that stops was
    // stopped by the fader and did not run out.
    auto clip1 = flowtest::ConstantClip(480000, 0.1f);
    auto clip2 = flowtest::ConstantClip(480000, 0.2f);
    auto clip3 = flowtest::ConstantClip(480000, 0.3f);

    EXPECT_EQ(fader->CrossFade(clip1, 1.0f, 1.0f), a);  // the first music plays on source 0
    Seconds(1.2);
    EXPECT_FLOAT_EQ(a->volume, 1.0f);

    EXPECT_EQ(fader->CrossFade(clip2, 1.0f, 1.0f), b);  // a fades out, b fades in
    Seconds(0.5);
    EXPECT_NEAR(a->volume, 0.5f, 0.02f);
    // Kept because the next fade-out has to start from this level and not from full volume.
    const float partial = b->volume;
    EXPECT_NEAR(partial, 0.5f, 0.02f);

    // Source a is still fading out, but b carries the current music, so a is taken over at once.
    // It rises from 0 towards 0.8 and should be at 0.4 halfway through.
    EXPECT_EQ(fader->CrossFade(clip3, 0.8f, 1.0f), a);  // a is restarted with the new clip
    EXPECT_EQ(a->clip, clip3);
    EXPECT_TRUE(a->isPlaying());
    Seconds(0.5);
    EXPECT_NEAR(a->volume, 0.4f, 0.02f);
    EXPECT_NEAR(b->volume, partial * 0.5f, 0.02f);  // from where it had reached, to 0
    EXPECT_TRUE(b->isPlaying());
    // Brings the time since the last cross-fade to 1.1 seconds, just past its 1 second length.
    Seconds(0.6);
    // A source that has faded out is stopped, not left running at volume 0.
    EXPECT_FALSE(b->isPlaying());
    EXPECT_FLOAT_EQ(b->volume, 0.0f);
    EXPECT_FLOAT_EQ(a->volume, 0.8f);
    EXPECT_FALSE(fader->IsFadingIn());
    EXPECT_FALSE(fader->IsFadingOut());

    fader->Stop(0.2f);
    Seconds(0.3);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(SoundSystemTest, VolumesGoToTheMixerInDecibels) {
    struct Case {
        float volume, decibels;
    };
    // The formula is 20 * log10(volume), so 0.5 gives -6.0206. Values above 1 count as 1. The
    // floor of -80 catches 0 and negatives, whose logarithm is not finite, and also 0.00001, which
    // would give -100. NaN must end at the floor too.
    const Case cases[] = {{1.0f, 0.0f},    {0.75f, -2.4988f},  {0.5f, -6.0206f}, {0.0f, -80.0f},
                          {-1.0f, -80.0f}, {0.00001f, -80.0f}, {2.0f, 0.0f},     {NAN, -80.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(SoundSystem::VolumeToDecibels(c.volume), c.decibels, 1e-3f) << c.volume;
        sound->OnMusicVolumeChange(c.volume, true);
        EXPECT_NEAR(Mixer(SoundSystem::MUSIC_VOLUME), c.decibels, 1e-3f) << c.volume;
    }
    sound->OnSFXVolumeChange(0.5f, false);  // not stored: the stored volume is applied again
    EXPECT_NEAR(Mixer(SoundSystem::SFX_VOLUME), 0.0f, 1e-3f);
    EXPECT_EQ(sound->GetSFXVolume(), 1.0f);
    sound->OnVolumeChangeByPercent(SoundType::SFX, 0.5f, true);
    EXPECT_EQ(sound->GetSFXVolume(), 0.5f);
    EXPECT_NEAR(Mixer(SoundSystem::SFX_VOLUME), -6.0206f, 1e-3f);
    sound->OnMasterVolumeChange(0.0f);
    EXPECT_NEAR(Mixer(SoundSystem::MASTER_VOLUME), -80.0f, 1e-3f);
}

TEST_F(SoundSystemTest, SettingsDefaultsStoredAndDamaged) {
    Frame();  // the first frame reads the settings
    EXPECT_EQ(sound->GetSFXVolume(), 1.0f);
    EXPECT_EQ(sound->GetMusicVolume(), 0.75f);
    EXPECT_EQ(sound->GetAudioOffset(), 0.0f);
    // -2.4988 decibels is the default music volume of 0.75.
    EXPECT_NEAR(Mixer(SoundSystem::MUSIC_VOLUME), -2.4988f, 1e-3f);
    EXPECT_NEAR(Mixer(SoundSystem::SFX_VOLUME), 0.0f, 1e-3f);

    sound->OnVolumeChanged(SoundType::MUSIC, 0.25f);
    sound->OnAudioOffsetChange(-35.5f);
    world->SendApplicationPause(true);  // saves
    // Parses the stored text itself, so the check does not lean on values still held in memory.
    auto stored = GameAudioSettings::FromJson(Orvane::OfflineData::GetString("AUDIO_SETTINGS"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->musicVolume, 0.25f);
    EXPECT_EQ(stored->audioOffset, -35.5f);

    struct Case {
        const char* json;
        float sfx, music, offset;
        bool logged;
    };
    // A field of the wrong type keeps its default without a log entry, and numbers out of range
    // are clamped, 7 to 1 and -2 to 0. Text that is not a JSON object gives all defaults and is
    // logged.
    const Case cases[] = {
        {R"({"sfxVolume":0.5,"musicVolume":0.1,"audioOffset":40})", 0.5f, 0.1f, 40.0f, false},
        {R"({"musicVolume":"loud"})", 1.0f, 0.75f, 0.0f, false},
        {R"({"sfxVolume":7,"musicVolume":-2})", 1.0f, 0.0f, 0.0f, false},
        {"not json", 1.0f, 0.75f, 0.0f, true},
        {"[1,2]", 1.0f, 0.75f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Orvane::OfflineData::SetString("AUDIO_SETTINGS", c.json);
        engine::LogCapture log;
        // The same object loads each case in turn, so defaults must be restored first: the second
        // case expects offset 0 although the first one set 40.
        sound->LoadSettings();
        EXPECT_EQ(sound->GetSFXVolume(), c.sfx);
        EXPECT_EQ(sound->GetMusicVolume(), c.music);
        EXPECT_EQ(sound->GetAudioOffset(), c.offset);
        EXPECT_EQ(log.Contains("AUDIO_SETTINGS"), c.logged);
    }
}

TEST_F(SoundSystemTest, EngineHumFollowsTheSpeedAfterTheStartSound) {
    engine::Object* car = engine::Object::Create("Car");
    car->SetActive(false);  // fields are set before its creation step, as a scene would
    EngineSound* engineSound = car->AddComponent<EngineSound>();
    engine::AudioSource* start = engine::Object::Create("Start", car)->AddComponent<engine::AudioSource>();
    engine::AudioSource* hum = engine::Object::Create("Hum", car)->AddComponent<engine::AudioSource>();
    start->playOnAwake = hum->playOnAwake = false;
    start->clip = flowtest::ConstantClip(2400, 0.5f);  // 50 ms
    hum->clip = flowtest::ConstantClip(48000, 0.5f);
    // The clip lasts one second, and the hum has to play for longer than that below.
    hum->loop = true;
    engineSound->startSound = start;
    engineSound->sound = hum;
    engineSound->volumeScale = 0.5f;
    engineSound->minPitch = 0.5f;
    engineSound->maxPitch = 1.5f;
    car->SetActive(true);
    // Activating the car already applies volumeScale to the hum, before Play is called.
    EXPECT_EQ(hum->volume, 0.5f);

    engineSound->Play();
    EXPECT_TRUE(engineSound->IsStarting());
    EXPECT_TRUE(start->isPlaying());
    EXPECT_FALSE(hum->isPlaying());
    // Outlasts the 50 ms start sound. The hum takes over only when that has ended.
    Seconds(0.1);
    EXPECT_FALSE(engineSound->IsStarting());
    EXPECT_TRUE(hum->isPlaying());

    engineSound->SetSpeedRatio(2.0f);  // clamped to 1
    EXPECT_EQ(engineSound->GetTargetPitch(), 1.5f);
    engineSound->SetSpeedRatio(-1.0f);
    EXPECT_EQ(engineSound->GetTargetPitch(), 0.5f);
    // The ratio maps linearly from minPitch to maxPitch: 0.5 + 0.5 * (1.5 - 0.5) = 1.0. The target
    // changes at once, while the pitch of the hum is given a second to reach it.
    engineSound->SetSpeedRatio(0.5f);
    Seconds(1.0);
    EXPECT_NEAR(hum->pitch, 1.0f, 1e-3f);
    engineSound->Stop();
    EXPECT_FALSE(hum->isPlaying());
}

}  // namespace

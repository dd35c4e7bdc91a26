// Gains, pan, mixer groups and rate conversion as heard in the output.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioTestUtil.h"

using engine::AudioSystem;
using namespace audiotest;

namespace {

constexpr int kBuffer = 256;
// A rig has already rendered one silent buffer when a test starts its voice, so sound begins at
// frame 256 and this probe lies 44 frames into it.
constexpr int64_t kProbe = 300;  // a frame well inside the first sounding buffer

// Pan works as a balance: the side panned towards keeps its level and the other is scaled by 1 -
// |pan|. For quiet_left, 0.5 * 0.8 = 0.4 on the left and 0.4 * 0.75 = 0.3 on the right. Volume is
// limited to 1 and pan to -1..1 before they are used.
TEST(AudioMix, VolumeAndPan) {
    struct Case {
        const char* name;
        int channels;
        float left, right;  // clip samples
        float volume, pan;
        bool mute;
        float outLeft, outRight;
    };
    const Case cases[] = {
        {"centre", 1, 0.5f, 0.5f, 1.0f, 0.0f, false, 0.5f, 0.5f},
        {"half_volume", 1, 0.5f, 0.5f, 0.5f, 0.0f, false, 0.25f, 0.25f},
        {"hard_left", 1, 0.5f, 0.5f, 1.0f, -1.0f, false, 0.5f, 0.0f},
        {"hard_right", 1, 0.5f, 0.5f, 1.0f, 1.0f, false, 0.0f, 0.5f},
        {"half_right", 1, 0.5f, 0.5f, 1.0f, 0.5f, false, 0.25f, 0.5f},
        {"quiet_left", 1, 0.5f, 0.5f, 0.8f, -0.25f, false, 0.4f, 0.3f},
        {"stereo_balance", 2, 0.5f, -0.25f, 1.0f, 0.5f, false, 0.25f, -0.25f},
        {"stereo_left", 2, 0.5f, -0.25f, 1.0f, -1.0f, false, 0.5f, 0.0f},
        {"volume_clamped", 1, 0.5f, 0.5f, 3.0f, 0.0f, false, 0.5f, 0.5f},
        {"pan_clamped", 1, 0.5f, 0.5f, 1.0f, -7.0f, false, 0.5f, 0.0f},
        {"muted", 1, 0.5f, 0.5f, 1.0f, 0.0f, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so no gain or voice is left over from the one before.
        Rig rig(kBuffer);
        std::vector<float> samples;
        for (int i = 0; i < 1000; ++i) {
            samples.push_back(c.left);
            if (c.channels == 2) samples.push_back(c.right);
        }
        auto voice = rig.system->CreateVoice();
        voice.SetClip(Clip(samples, c.channels));
        // Settings made before Play() apply in full from the first frame. A ramp up from zero
        // would still be under way at the probe and fail the comparison.
        voice.SetVolume(c.volume);
        voice.SetPan(c.pan);
        voice.SetMute(c.mute);
        voice.Play();
        rig.RenderThrough(kProbe);
        EXPECT_FLOAT_EQ(rig.Left(kProbe), c.outLeft) << c.name;
        EXPECT_FLOAT_EQ(rig.Right(kProbe), c.outRight) << c.name;
    }
}

TEST(AudioMix, VoicesAddAndTheSumIsClamped) {
    Rig rig(kBuffer);
    auto a = rig.system->CreateVoice();
    auto b = rig.system->CreateVoice();
    a.SetClip(Constant(1000, 0.3f));
    b.SetClip(Constant(1000, 0.4f));
    a.Play();
    b.Play();
    rig.RenderThrough(kProbe);
    EXPECT_FLOAT_EQ(rig.Left(kProbe), 0.7f);
    b.SetClip(Constant(1000, 0.9f));
    b.Play();
    // Everything captured so far lies before this index, so it names the first frame of the next
    // buffer. The first voice has 1000 frames and is still sounding there, which makes the sum 0.3
    // + 0.9, limited to 1.0.
    int64_t at = rig.CapturedFrames();
    rig.device->Pump();
    EXPECT_EQ(rig.Left(at + 10), 1.0f);
}

TEST(AudioMix, VolumeChangesRampOverOneBuffer) {
    Rig rig(kBuffer);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Constant(4000, 1.0f));
    voice.Play();
    // The voice must have sounded at full volume first; otherwise there is no old gain to ramp
    // from.
    rig.device->Pump();
    voice.SetVolume(0.0f);
    int64_t at = rig.CapturedFrames();
    rig.device->Pump();
    // The gain has already moved one step at the first frame and arrives exactly at the last. Over
    // 256 frames that is about 0.996 at the start, 0.496 in the middle and 0 at the end, so the
    // next buffer starts without a jump.
    EXPECT_GT(rig.Left(at), 0.9f);
    EXPECT_LT(rig.Left(at), 1.0f);
    EXPECT_NEAR(rig.Left(at + kBuffer / 2), 0.5f, 0.01f);
    EXPECT_NEAR(rig.Left(at + kBuffer - 1), 0.0f, 1e-5f);
    rig.device->Pump();
    EXPECT_EQ(rig.FirstSound(at + kBuffer), -1);
}

TEST(AudioMix, DecibelsToGain) {
    // The gain is 10^(dB / 20), held at 10 from 20 dB upwards. At -80 dB and below it is exactly 0
    // and not a very small factor, and NaN also counts as silence.
    const std::pair<float, float> cases[] = {
        {0.0f, 1.0f},   {-6.0206f, 0.5f}, {-2.49877f, 0.75f}, {-20.0f, 0.1f},  {6.0206f, 2.0f},
        {20.0f, 10.0f}, {40.0f, 10.0f},   {-80.0f, 0.0f},     {-200.0f, 0.0f}, {NAN, 0.0f},
    };
    for (auto [db, gain] : cases) EXPECT_NEAR(AudioSystem::DecibelsToGain(db), gain, 1e-4f) << db;
}

// A voice is scaled by the product of the gains from its group up to Master. In master_and_music
// that is 0.5 * 0.5 = 0.25, so the 0.8 clip comes out at 0.2, while a sibling group has no effect.
TEST(AudioMix, GroupParametersScaleTheirSubtree) {
    struct Case {
        const char* name;
        const char* route;
        float masterDb, musicDb, sfxDb;
        float gain;
    };
    const Case cases[] = {
        {"defaults", "Music", 0, 0, 0, 1.0f},
        {"music_half", "Music", 0, -6.0206f, 0, 0.5f},
        {"master_and_music", "Music", -6.0206f, -6.0206f, 0, 0.25f},
        {"sfx_leaves_music", "Music", 0, 0, -80, 1.0f},
        {"sfx_silenced", "SFX", 0, 0, -80, 0.0f},
        {"master_silences_all", "SFX", -80, 0, 0, 0.0f},
        {"master_route", "Master", -6.0206f, -80, -80, 0.5f},
        {"unknown_route_goes_to_master", "Drums", -6.0206f, -80, -80, 0.5f},
    };
    for (const Case& c : cases) {
        Rig rig(kBuffer);
        AudioSystem& s = *rig.system;
        ASSERT_TRUE(s.SetFloat("MasterVolume", c.masterDb));
        ASSERT_TRUE(s.SetFloat("MusicVolume", c.musicDb));
        ASSERT_TRUE(s.SetFloat("SFXVolume", c.sfxDb));
        auto voice = s.CreateVoice();
        // SetOutputGroup reports false for an unknown name, yet the voice still plays, routed to
        // Master.
        EXPECT_EQ(voice.SetOutputGroup(c.route), std::string(c.route) != "Drums") << c.name;
        voice.SetClip(Constant(1000, 0.8f));
        voice.Play();
        rig.RenderThrough(kProbe);
        EXPECT_NEAR(rig.Left(kProbe), 0.8f * c.gain, 1e-5f) << c.name;
    }
}

TEST(AudioMix, GroupTreeAndParameters) {
    Rig rig(kBuffer);
    AudioSystem& s = *rig.system;
    EXPECT_EQ(s.FindGroup("Master"), AudioSystem::kMasterGroup);
    int stems = s.AddGroup("Stems", "Music");
    ASSERT_GT(stems, 0);
    EXPECT_EQ(s.AddGroup("Stems", "Music"), -1);  // taken
    EXPECT_EQ(s.AddGroup("Other", "Nowhere"), -1);
    EXPECT_TRUE(s.ExposeVolume("StemsVolume", "Stems"));
    EXPECT_FALSE(s.ExposeVolume("NoVolume", "Nowhere"));

    // Starts at a value other than the default, so reading 0 proves that GetFloat wrote it.
    float db = 1;
    EXPECT_TRUE(s.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    // Parameters are limited when stored, so what is read back is the -80 to 20 dB range and not
    // the number passed in.
    s.SetFloat("MusicVolume", -200.0f);
    s.GetFloat("MusicVolume", db);
    EXPECT_EQ(db, -80.0f);
    s.SetFloat("MusicVolume", 45.0f);
    s.GetFloat("MusicVolume", db);
    EXPECT_EQ(db, 20.0f);
    EXPECT_FALSE(s.SetFloat("Nope", 0.0f));
    EXPECT_FALSE(s.GetFloat("Nope", db));

    // Stems sits below Music, so both halvings apply: 0.8 * 0.5 * 0.5 = 0.2.
    s.SetFloat("MusicVolume", -6.0206f);
    s.SetFloat("StemsVolume", -6.0206f);
    auto voice = s.CreateVoice();
    EXPECT_TRUE(voice.SetOutputGroup("Stems"));
    voice.SetClip(Constant(1000, 0.8f));
    voice.Play();
    rig.RenderThrough(kProbe);
    EXPECT_NEAR(rig.Left(kProbe), 0.2f, 1e-5f);

    // The number of groups is bounded. These adds run past the limit, and the last name must then
    // be absent.
    for (int i = 0; i < 20; ++i) s.AddGroup("g" + std::to_string(i), "Master");
    EXPECT_EQ(s.FindGroup("g19"), -1);  // the tree is full
}

// A sine of `hz` in a clip at `clipRate`, played at `pitch`: the output at 48 kHz
// must be the same sine at hz * pitch, lasting the clip's length / pitch.
TEST(AudioMix, ResamplesAndPitchesClips) {
    struct Case {
        int clipRate;
        float pitch;
    };
    const Case cases[] = {{44100, 1.0f}, {22050, 1.0f}, {96000, 1.0f},
                          {48000, 2.0f}, {48000, 0.5f}, {44100, 1.5f}};
    // At 441 Hz a 0.25 s clip holds 110.25 cycles and so ends on a peak. The last nonzero output
    // frame is therefore the true end and not a zero of the sine.
    constexpr double kHz = 441.0;
    constexpr double kSeconds = 0.25;
    for (const Case& c : cases) {
        Rig rig(1024);
        // Truncation can lose part of a frame: 0.25 * 22050 = 5512.5 becomes 5512, about one
        // output frame shorter, which the 3-frame tolerance below covers.
        const int frames = static_cast<int>(kSeconds * c.clipRate);
        std::vector<float> s(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            s[i] = 0.8f * static_cast<float>(std::sin(2 * M_PI * kHz * i / c.clipRate));
        auto voice = rig.system->CreateVoice();
        voice.SetClip(Clip(s, 1, c.clipRate));
        voice.SetPitch(c.pitch);
        voice.Play();
        // The buffer rendered before Play() is silent, so clip frame 0 lands on output frame 1024,
        // and the ideal sine takes its phase from there.
        const int64_t start = 1024;
        // Depends on pitch and not on the clip's rate: 12000 frames at pitch 1, 6000 at 2 and
        // 24000 at 0.5.
        const double expectedFrames = kSeconds * 48000.0 / c.pitch;
        rig.RenderThrough(start + static_cast<int64_t>(expectedFrames) + 2048);

        int64_t last = -1;
        for (int64_t f = start; f < rig.CapturedFrames(); ++f)
            if (rig.Left(f) != 0.0f) last = f;
        EXPECT_NEAR(static_cast<double>(last - start), expectedFrames, 3.0) << c.clipRate << " x" << c.pitch;

        double err = 0;
        int n = 0;
        // Eight frames are left out at each end, where interpolation has neighbours on one side
        // only.
        for (int64_t f = start + 8; f < start + static_cast<int64_t>(expectedFrames) - 8; ++f, ++n) {
            double ideal =
                0.8 * std::sin(2 * M_PI * kHz * c.pitch * static_cast<double>(f - start) / 48000.0);
            err += (rig.Left(f) - ideal) * (rig.Left(f) - ideal);
        }
        EXPECT_LT(std::sqrt(err / n), 2e-3) << c.clipRate << " x" << c.pitch;
        // The 2048 extra frames rendered above give the voice time to run out and stop by itself.
        EXPECT_FALSE(voice.IsPlaying());
    }
}

TEST(AudioMix, ResampledPositionsAreInClipSamples) {
    Rig rig(1024);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Ramp(44100, 44100));
    voice.Play();
    // 40 * 1024 = 40960 output frames use 37632 samples of the 44100 Hz clip, fewer than its
    // 44100, so the voice is still playing when its position is read.
    for (int i = 0; i < 40; ++i) rig.device->Pump();  // 40 buffers sounding
    EXPECT_NEAR(static_cast<double>(voice.TimeSamples()), 40 * 1024 * 44100.0 / 48000.0, 1.0);
    EXPECT_NEAR(voice.Time(), 40 * 1024 / 48000.0, 1e-4);
}

TEST(AudioMix, PitchZeroHoldsTheVoiceSilent) {
    Rig rig(kBuffer);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Ramp(10000));
    voice.Play();
    rig.device->Pump();
    voice.SetPitch(0.0f);
    // Silence is required only from the buffer after this one, which leaves the change one buffer
    // to take effect.
    rig.device->Pump();
    int64_t held = voice.TimeSamples();
    int64_t at = rig.CapturedFrames();
    rig.device->Pump();
    rig.device->Pump();
    EXPECT_EQ(rig.FirstSound(at), -1);
    EXPECT_EQ(voice.TimeSamples(), held);
    EXPECT_TRUE(voice.IsPlaying());
    voice.SetPitch(1.0f);
    at = rig.CapturedFrames();
    rig.device->Pump();
    // The ramp's value tells which clip frame is heard. Resuming must play the held frame itself,
    // with none skipped or repeated.
    EXPECT_EQ(RampFrame(rig.Left(at)), held);
}

// A virtual device whose output nobody keeps mixes no samples: every voice and the clock must
// still move exactly as they do when the output is mixed.
TEST(AudioMix, AVoiceNobodyHearsMovesOnAsAMixedOneDoes) {
    // The loop below runs 80 * 256 = 20480 output frames. That is enough for the short clips to
    // run out, for instance 5000 / 1.7 = 2941 frames in, and for the looping ones to wrap several
    // times. The scheduled start, 0.01 s or 480 frames on, falls inside a buffer and not on its
    // edge.
    struct Case {
        const char* name;
        int frames, rate;
        float pitch;
        bool loop;
        double startAfter;  // seconds of device time before it starts (0: now)
    } cases[] = {
        {"same rate", 20000, 48000, 1.0f, false, 0},
        {"same rate, runs out", 3000, 48000, 1.0f, false, 0},
        {"resampled", 20000, 44100, 1.0f, false, 0},
        {"pitched, runs out", 5000, 48000, 1.7f, false, 0},
        {"looping", 3000, 48000, 1.0f, true, 0},
        {"looping, pitched", 2999, 44100, 1.3f, true, 0},
        {"scheduled later", 20000, 48000, 1.0f, false, 0.01},
    };
    for (const auto& c : cases) {
        Rig mixed(256), silent(256);
        silent.device->SetCapture(false);
        silent.device->ClearCapture();  // what the start rendered
        std::vector<engine::AudioVoice> voices;
        // The order matters: voices[0] belongs to the mixed rig and voices[1] to the silent one.
        for (Rig* rig : {&mixed, &silent}) {
            auto v = rig->system->CreateVoice();
            v.SetClip(Ramp(c.frames, c.rate));
            v.SetPitch(c.pitch);
            v.SetLoop(c.loop);
            if (c.startAfter > 0)
                v.PlayScheduled(rig->system->DspTime() + c.startAfter);
            else
                v.Play();
            voices.push_back(std::move(v));
        }
        for (int buffer = 0; buffer < 80; buffer++) {
            mixed.device->Pump();
            silent.device->Pump();
            // Compared for equality after each buffer, so a rounding difference between the two
            // paths shows up where it starts, before it can grow or cancel out.
            ASSERT_EQ(voices[0].TimeSamples(), voices[1].TimeSamples()) << c.name << " buffer " << buffer;
            ASSERT_EQ(voices[0].IsPlaying(), voices[1].IsPlaying()) << c.name << " buffer " << buffer;
            ASSERT_EQ(mixed.system->DspTime(), silent.system->DspTime()) << c.name;
        }
        // Guards the comparison itself: one rig must really have mixed and the other must have
        // kept nothing, or both could have taken the same path.
        EXPECT_GT(mixed.FirstSound(), -1) << c.name << ": the mixed one was heard";
        EXPECT_EQ(silent.CapturedFrames(), 0) << c.name;
    }
}

}  // namespace

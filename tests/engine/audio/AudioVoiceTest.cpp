/*
 * Drives single voices through a Rig and checks, frame by frame, which clip frame came out where.
 * Buffer 0 is already rendered when a test gets its rig, so a voice played at once is first heard
 * at frame 256. Commands are heard from the next buffer on, while the voice's own getters are
 * expected to answer straight away. That is why many tests note CapturedFrames, pump once and look
 * at that frame.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioTestUtil.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Log.h"

using namespace audiotest;

namespace {

// Expected frames such as 256, 2304 and 3072 are multiples of this, so a new size means working
// them out again.
constexpr int kBuffer = 256;
// The same as Rig's default rate; it turns frames into the seconds that PlayScheduled takes.
constexpr double kRate = 48000.0;

// Scheduled starts land on the output frame nearest the asked time, wherever it
// falls in a buffer.
TEST(AudioVoiceSchedule, StartsOnTheExactFrame) {
    struct Case {
        double frame;  // the asked time, in frames
        int64_t expected;
    };
    const Case cases[] = {
        {1000.0, 1000},                    // inside a buffer
        {1024.0, 1024},                    // first frame of a buffer
        {1023.0, 1023},                    // last frame of a buffer
        {1279.6, 1280},                    // rounds to the nearest frame
        {5000.4, 5000}, {48000.0, 48000},  // a second ahead
    };
    for (const Case& c : cases) {
        Rig rig(kBuffer);
        auto voice = rig.system->CreateVoice();
        // A constant clip is loud from its first frame, where a ramp starts with a 0 that
        // FirstSound would pass over.
        voice.SetClip(Constant(2000, 1.0f));
        voice.PlayScheduled(c.frame / kRate);
        rig.RenderThrough(c.expected + 10);
        EXPECT_EQ(rig.FirstSound(), c.expected) << "asked for frame " << c.frame;
        EXPECT_EQ(rig.Left(c.expected), 1.0f);
    }
}

TEST(AudioVoiceSchedule, TimeAlreadyPastPlaysWithTheNextBuffer) {
    // At device time 2048 the buffer [2048, 2304) is already out, so the first
    // frame still open is 2304.
    const double asked[] = {100.0 / kRate, 2200.0 / kRate, -5.0, 0.0};
    // The times are long past, inside the buffer already out, before the clock began, and zero.
    // They must all give the same start.
    for (double t : asked) {
        Rig rig(kBuffer);
        rig.device->Advance(2048);
        ASSERT_EQ(rig.CapturedFrames(), 2304);
        auto voice = rig.system->CreateVoice();
        voice.SetClip(Constant(500, 0.5f));
        voice.PlayScheduled(t);
        rig.RenderThrough(2400);
        EXPECT_EQ(rig.FirstSound(), 2304) << "asked for " << t;
    }
    // And the clock's own "now".
    Rig rig(kBuffer);
    // Frame 3000 lies in the buffer [2816, 3072), which is already out, so the next open frame is
    // 3072.
    rig.device->Advance(3000);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Constant(500, 0.5f));
    voice.PlayScheduled(rig.system->DspTime());
    rig.RenderThrough(3400);
    EXPECT_EQ(rig.FirstSound(), 3072);
}

TEST(AudioVoiceSchedule, ReportsPlayingFromTheMomentItIsScheduled) {
    Rig rig(kBuffer);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Ramp(4800));
    voice.SetTimeSamples(100);
    voice.PlayScheduled(1.0);
    EXPECT_TRUE(voice.IsPlaying());
    rig.device->Advance(24000);  // half way to the start
    EXPECT_TRUE(voice.IsPlaying());
    // The position set before scheduling stays put during the wait and is where the clip starts at
    // frame 48000.
    EXPECT_EQ(voice.TimeSamples(), 100);
    EXPECT_EQ(rig.FirstSound(), -1);
    rig.RenderThrough(48000 + 10);
    EXPECT_EQ(RampFrame(rig.Left(48000)), 100);
}

TEST(AudioVoiceSchedule, StartTimeCanMoveUntilTheVoiceSounds) {
    Rig rig(kBuffer);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Constant(48000, 1.0f));
    voice.PlayScheduled(0.5);
    rig.device->Advance(4800);
    // Moves the start from frame 24000 to 12000. Just 4800 frames have gone by, so both are still
    // ahead.
    voice.SetScheduledStartTime(0.25);
    rig.RenderThrough(24010);
    EXPECT_EQ(rig.FirstSound(), 12000);
    voice.SetScheduledStartTime(0.75);  // already sounding: no effect
    rig.RenderThrough(24400);
    // 0.75 s is frame 36000. Had the late call moved the start there, this frame would be silent.
    EXPECT_EQ(rig.Left(24300), 1.0f);
}

TEST(AudioVoice, PauseUnpauseAndSeekKeepTheExactPosition) {
    Rig rig(kBuffer);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Ramp(30000));
    voice.Play();  // buffer 0 is out: sounds from frame 256
    rig.RenderThrough(1023);
    EXPECT_EQ(RampFrame(rig.Left(256)), 0);
    // The voice began at output frame 256, so output frame 1023 carries clip frame 1023 - 256 =
    // 767.
    EXPECT_EQ(RampFrame(rig.Left(1023)), 767);

    voice.Pause();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_TRUE(voice.IsPaused());
    // The mixer takes up the pause with this buffer, so the position is read after it.
    rig.device->Pump();
    int64_t held = voice.TimeSamples();
    // Frames 256 to 1023 were heard, which is 768 frames, so 768 is the next one due.
    EXPECT_EQ(held, 768);
    rig.device->Pump();
    rig.device->Pump();
    EXPECT_EQ(voice.TimeSamples(), held);
    EXPECT_EQ(rig.FirstSound(1024), -1);  // silent while paused

    voice.UnPause();
    EXPECT_TRUE(voice.IsPlaying());
    // The count of captured frames is also the index of the next one to be rendered, where a
    // command given now is first heard.
    int64_t resumed = rig.CapturedFrames();
    rig.device->Pump();
    EXPECT_EQ(RampFrame(rig.Left(resumed)), held);

    voice.SetTimeSamples(20000);
    EXPECT_EQ(voice.TimeSamples(), 20000);  // before the mixer has it
    int64_t seeked = rig.CapturedFrames();
    rig.device->Pump();
    EXPECT_EQ(RampFrame(rig.Left(seeked)), 20000);
    // The seek to 20000 plus the one buffer of 256 rendered since.
    EXPECT_NEAR(voice.Time(), 20256.0 / 48000.0, 1e-9);

    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.TimeSamples(), 0);

    // Stopped: a position set now is where the next play starts.
    voice.SetTime(0.25);
    EXPECT_EQ(voice.TimeSamples(), 12000);
    voice.Play();
    int64_t started = rig.CapturedFrames();
    rig.device->Pump();
    EXPECT_EQ(RampFrame(rig.Left(started)), 12000);

    // Playing: Play restarts from the beginning.
    voice.Play();
    int64_t restarted = rig.CapturedFrames();
    rig.device->Pump();
    EXPECT_EQ(RampFrame(rig.Left(restarted)), 0);
}

TEST(AudioVoice, PositionsAreClampedToTheClip) {
    Rig rig(kBuffer);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Ramp(1000));
    voice.SetTimeSamples(-40);
    EXPECT_EQ(voice.TimeSamples(), 0);
    voice.SetTimeSamples(5000);
    // One past the last frame is a valid position: the end of the clip.
    EXPECT_EQ(voice.TimeSamples(), 1000);
    // NaN fails every ordered comparison, so a plain clamp could let it through. It has to come
    // out as 0.
    voice.SetTime(std::nan(""));
    EXPECT_EQ(voice.TimeSamples(), 0);
}

TEST(AudioVoice, LoopWrapsWithoutAGapAndAOneShotStopsAtTheEnd) {
    Rig rig(kBuffer);
    auto looped = rig.system->CreateVoice();
    looped.SetClip(Ramp(300));
    looped.SetLoop(true);
    looped.Play();
    rig.RenderThrough(256 + 1000);
    // Output frame 555 carries clip frame 299 and frame 556 carries frame 0 again, with nothing in
    // between.
    for (int64_t f = 256; f < 256 + 1000; ++f) ASSERT_EQ(RampFrame(rig.Left(f)), (f - 256) % 300) << f;
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_LT(looped.TimeSamples(), 300);

    // A second rig, because the looped voice is still sounding on the first.
    Rig rig2(kBuffer);
    auto once = rig2.system->CreateVoice();
    once.SetClip(Constant(300, 1.0f));
    once.Play();
    rig2.RenderThrough(1024);
    EXPECT_EQ(rig2.Left(256 + 299), 1.0f);
    EXPECT_EQ(rig2.Left(256 + 300), 0.0f);
    EXPECT_FALSE(once.IsPlaying());
    // Running out rewinds the voice just as Stop does.
    EXPECT_EQ(once.TimeSamples(), 0);
}

TEST(AudioVoice, NewClipStopsAndRewinds) {
    Rig rig(kBuffer);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Ramp(5000));
    voice.Play();
    // Two buffers make sure the first clip is really sounding before it is replaced.
    rig.device->Pump();
    rig.device->Pump();
    voice.SetClip(Ramp(4000));
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.TimeSamples(), 0);
    int64_t at = rig.CapturedFrames();
    rig.device->Pump();
    EXPECT_EQ(rig.FirstSound(at), -1);
}

TEST(AudioVoice, WithoutAClipNothingPlays) {
    Rig rig(kBuffer);
    auto voice = rig.system->CreateVoice();
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.Time(), 0.0);
}

TEST(AudioVoice, ClipsOutliveTheirOwnersUntilTheMixerLetsGo) {
    Rig rig(kBuffer);
    // Watches the clip without owning it, so expired() tells when the last owner has let go.
    std::weak_ptr<const engine::AudioClip> seen;
    {
        auto voice = rig.system->CreateVoice();
        auto clip = Constant(48000, 0.5f);
        seen = clip;
        voice.SetClip(clip);
        voice.Play();
        rig.device->Pump();
    }  // the voice goes; the mixer has not yet heard
    EXPECT_FALSE(seen.expired());
    // One more buffer and one Update must be enough for the last reference to go.
    rig.device->Pump();
    rig.system->Update();
    EXPECT_TRUE(seen.expired());
}

TEST(AudioVoice, VoicesGoBackAndOutlivingTheSystemIsHarmless) {
    auto rig = std::make_unique<Rig>(kBuffer);
    int free = rig->system->FreeVoiceCount();
    engine::AudioVoice kept;
    {
        auto a = rig->system->CreateVoice();
        auto b = rig->system->CreateVoice();
        EXPECT_EQ(rig->system->FreeVoiceCount(), free - 2);
        // The move leaves b empty, so the end of the block gives back just the voice of a.
        kept = std::move(b);
    }
    EXPECT_EQ(rig->system->FreeVoiceCount(), free - 1);
    EXPECT_TRUE(kept.Valid());
    // Ends the system while a voice handle is still held. From here the handle must report itself
    // invalid and ignore calls.
    rig.reset();
    EXPECT_FALSE(kept.Valid());
    kept.SetClip(Constant(10, 1.0f));
    kept.Play();
    EXPECT_FALSE(kept.IsPlaying());
}

TEST(AudioVoice, RunningOutOfVoicesGivesAnEmptyOne) {
    Rig rig(kBuffer);
    // The vector keeps the handles alive; a dropped one would give its voice back and the loop
    // would not end.
    std::vector<engine::AudioVoice> all;
    while (rig.system->FreeVoiceCount() > 0) all.push_back(rig.system->CreateVoice());
    // Made after the pool is drained, so the count covers just the one request that fails.
    engine::LogCapture log;
    auto extra = rig.system->CreateVoice();
    EXPECT_FALSE(extra.Valid());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST(AudioVoice, ManyCommandsBetweenBuffersAreNotLost) {
    // More commands than the ring holds: the rest wait on the main thread.
    Rig rig(kBuffer);
    auto voice = rig.system->CreateVoice();
    voice.SetClip(Constant(48000, 1.0f));
    // The last value set here is 0.99. Hearing 0.25 at the end shows that the commands arrived in
    // order and the final ones were kept.
    for (int i = 0; i < 10000; ++i) voice.SetVolume(static_cast<float>(i % 100) / 100.0f);
    voice.SetVolume(0.25f);
    voice.Play();
    // Update and Pump take turns so that commands still waiting on the main thread can follow once
    // the mixer has emptied the ring.
    for (int i = 0; i < 4; ++i) {
        rig.system->Update();
        rig.device->Pump();
    }
    int64_t f = rig.CapturedFrames() - 1;
    EXPECT_FLOAT_EQ(rig.Left(f), 0.25f);
}

}  // namespace

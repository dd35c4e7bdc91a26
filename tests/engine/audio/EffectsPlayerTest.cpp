/*
 * Checks how EffectsPlayer shares a fixed set of voices among short sounds. Load gives an id, Play
 * turns it into a voice index or -1, and the tests follow both to see which voice was picked. The
 * Rig's capture then shows what was heard. The order of Play calls matters, since it decides which
 * voice is the oldest.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioTestUtil.h"
#include "engine/audio/EffectsPlayer.h"
#include "engine/core/Log.h"

using engine::EffectsPlayer;
using namespace audiotest;

namespace {

constexpr int kBuffer = 256;

TEST(EffectsPlayer, FreeVoicesFirstThenTheOldestIsTaken) {
    Rig rig(kBuffer);
    EffectsPlayer player;
    ASSERT_TRUE(player.Initialize(*rig.system, 3));
    EXPECT_EQ(player.VoiceCount(), 3);
    // One second long, so it outlasts everything this test renders. The 300-frame sound is over
    // within two buffers.
    int longSound = player.Load(Constant(48000, 0.1f));
    int shortSound = player.Load(Constant(300, 0.1f));

    EXPECT_EQ(player.Play(longSound), 0);
    EXPECT_EQ(player.Play(shortSound), 1);
    EXPECT_EQ(player.Play(longSound), 2);
    // All busy: the oldest (voice 0) is taken.
    EXPECT_EQ(player.Play(shortSound), 0);
    EXPECT_EQ(player.VoiceSound(0), shortSound);
    // All busy again: now voice 1 started longest ago.
    EXPECT_EQ(player.Play(longSound), 1);

    // Nothing was pumped before this, so the short sound starts at frame 256 and ends at 556, well
    // inside the advance.
    rig.device->Advance(4096);  // voice 0's short sound has ended
    EXPECT_FALSE(player.IsVoicePlaying(0));
    EXPECT_TRUE(player.IsVoicePlaying(1));
    EXPECT_EQ(player.Play(longSound), 0);  // a free voice beats the oldest

    // Never more than three sound at once.
    for (int i = 0; i < 10; ++i) player.Play(longSound);
    int playing = 0;
    for (int v = 0; v < 3; ++v) playing += player.IsVoicePlaying(v);
    EXPECT_EQ(playing, 3);
    rig.device->Pump();
    // The last rendered frame is now well past the buffer that took up the new plays.
    rig.device->Pump();
    int64_t f = rig.CapturedFrames() - 1;
    // Three voices at 0.1 each. The tolerance covers float rounding in the sum.
    EXPECT_NEAR(rig.Left(f), 0.3f, 1e-6f);

    player.StopAll();
    for (int v = 0; v < 3; ++v) EXPECT_FALSE(player.IsVoicePlaying(v));
}

TEST(EffectsPlayer, VolumePanAndStartOffset) {
    Rig rig(kBuffer);
    EffectsPlayer player;
    ASSERT_TRUE(player.Initialize(*rig.system, 3));
    int ramp = player.Load(Ramp(4800));
    EffectsPlayer::PlayOptions o;
    o.volume = 0.5f;
    o.pan = 1.0f;
    o.startOffset = 0.01;  // 480 frames
    ASSERT_EQ(player.Play(ramp, o), 0);
    rig.RenderThrough(300);
    EXPECT_EQ(rig.Left(256), 0.0f);
    // Panned fully right, the left side is silent and the right gets the volume alone, with no
    // extra pan gain.
    EXPECT_FLOAT_EQ(rig.Right(256), 0.5f * 480 * kRampStep);
    EXPECT_FLOAT_EQ(rig.Right(257), 0.5f * 481 * kRampStep);

    // 0.1 s is frame 4800, exactly the length of the ramp, so no frame is left to play.
    o.startOffset = 0.1;  // the sound is 0.1 s long: nothing to hear
    EXPECT_EQ(player.Play(ramp, o), -1);
    EXPECT_EQ(player.Play(ramp + 7), -1);
}

TEST(EffectsPlayer, GoesToItsGroup) {
    Rig rig(kBuffer);
    // The group must be fully silent at this level and not just very quiet, because FirstSound
    // reports any sample other than 0.
    rig.system->SetFloat("SFXVolume", -80.0f);
    EffectsPlayer player;
    ASSERT_TRUE(player.Initialize(*rig.system, 3, "SFX"));
    player.Play(player.Load(Constant(1000, 0.5f)));
    rig.RenderThrough(600);
    EXPECT_EQ(rig.FirstSound(), -1);
}

TEST(EffectsPlayer, LimitsAndLifetime) {
    Rig rig(kBuffer);
    EffectsPlayer player;
    {
        engine::LogCapture log;
        // No voices at all, and one more than there are, are both refused with one error each. The
        // same player must still initialize further down.
        EXPECT_FALSE(player.Initialize(*rig.system, 0));
        EXPECT_FALSE(player.Initialize(*rig.system, rig.system->FreeVoiceCount() + 1));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    }
    EXPECT_EQ(player.Play(player.Load(Constant(100, 1.0f))), -1);  // not started
    EXPECT_EQ(player.Load(nullptr), -1);

    int free = rig.system->FreeVoiceCount();
    ASSERT_TRUE(player.Initialize(*rig.system, 3));
    EXPECT_EQ(rig.system->FreeVoiceCount(), free - 3);
    int s = player.Load(Constant(48000, 1.0f));
    int v = player.Play(s);
    // Unloading a sound that is playing also stops its voice.
    player.Unload(s);
    EXPECT_FALSE(player.IsLoaded(s));
    EXPECT_FALSE(player.IsVoicePlaying(v));
    EXPECT_EQ(player.Play(s), -1);
    // An old id kept by a caller therefore can't play a sound loaded later.
    EXPECT_GT(player.Load(Constant(10, 1.0f)), s);  // ids are not reused

    player.Shutdown();
    EXPECT_FALSE(player.IsInitialized());
    EXPECT_EQ(rig.system->FreeVoiceCount(), free);
}

}  // namespace

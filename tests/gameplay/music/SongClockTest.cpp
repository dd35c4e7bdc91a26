// The song clock on its own, over a time source the test moves: the scheduled start, the drift
// window and its snap, pauses, and silent play on game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gameplay/music/SongClock.h"

namespace {

using Music::SongClock;

// Three clocks a test moves by hand; frames of 10 ms move all three together.
struct FakeTime : SongClock::TimeSource {
    double audio = 50, real = 20, game = 7;
    double AudioTime() const override { return audio; }
    double RealTime() const override { return real; }
    double GameTime() const override { return game; }
    void Step(double s = 0.01) {
        audio += s;
        real += s;
        game += s;
    }
};

TEST(SongClock, SongTimeZeroFallsAfterTheLeadInAndOneSecond) {
    FakeTime t;
    SongClock clock(t);
    EXPECT_DOUBLE_EQ(clock.Schedule(2.0, true), 53.0);  // the clip starts 3 s ahead on the audio clock
    EXPECT_TRUE(clock.IsOnAudio());
    EXPECT_DOUBLE_EQ(clock.GetStartDelay(), 3.0);
    EXPECT_NEAR(clock.Update(), -3.0, 1e-12);
    EXPECT_NEAR(clock.GetAudioTime(), -3.0, 1e-12);
    for (int i = 0; i < 350; ++i) t.Step();
    EXPECT_NEAR(clock.Update(), 0.5, 1e-9);

    // A lead-in of -1 s starts the song with the level.
    EXPECT_DOUBLE_EQ(clock.Schedule(-1.0, true), t.audio);
    EXPECT_NEAR(clock.Update(), 0.0, 1e-12);
}

// The output runs ahead of (or behind) the real-time estimate by `lead` from the first frame
// on: the clock moves toward it by lead / 60 a frame, and snaps to the audio time on the frame
// whose mean passes +0.1 s.
TEST(SongClock, DriftIsSmoothedOverSixtyFramesAndSnapsOnlyWhenTheAudioIsATenthAhead) {
    struct Case {
        const char* what;
        double lead;    // s, audio ahead of the estimate
        int snapFrame;  // 0: never
    };
    const Case cases[] = {
        {"a little ahead: smoothed", 0.07, 0},
        {"ahead past a tenth after 47 frames", 0.13, 47},
        {"far ahead: sooner", 0.35, 18},
        {"ahead by whole seconds: at once", 7.0, 1},
        {"behind: followed through the mean, never snapped", -0.5, 0},
    };
    for (const Case& c : cases) {
        FakeTime t;
        SongClock clock(t);
        clock.Schedule(0, true);
        for (int i = 0; i < 200; ++i) t.Step();
        clock.Update();
        t.audio += c.lead;
        bool snapped = false;
        for (int n = 1; n <= 120; ++n) {
            t.Step();
            const double song = clock.Update();
            const bool snapNow = !snapped && n == c.snapFrame;
            double expected;
            if (snapped || snapNow)
                expected = clock.GetAudioTime();  // on the audio time, the window empty
            else
                expected = clock.GetAudioTime() - c.lead + c.lead * std::min(n, 60) / 60.0;
            ASSERT_NEAR(song, expected, 1e-9) << c.what << ", frame " << n;
            snapped |= snapNow;
        }
        EXPECT_EQ(snapped, c.snapFrame != 0) << c.what;
        if (snapped)
            EXPECT_NEAR(clock.GetMeanDrift(), 0, 1e-12) << c.what;
        else
            EXPECT_NEAR(clock.GetMeanDrift(), c.lead, 1e-9) << c.what;
    }
}

// The time the song is held leaves the audio time once, at the resume; the resume (or a snap
// asked for) puts the clock on the audio time at the next frame.
TEST(SongClock, PausesAreExcludedOnceAndAResumeSnaps) {
    struct Case {
        const char* what;
        int pausesAtStart;  // Pause calls at the start of the hold
        int resumes;        // Resume calls at its end
    };
    const Case cases[] = {
        {"one pause, one resume", 1, 1},
        {"a second pause keeps the first start", 2, 1},
        {"a second resume takes nothing more", 1, 2},
    };
    for (const Case& c : cases) {
        FakeTime t;
        SongClock clock(t);
        clock.Schedule(0, true);
        for (int i = 0; i < 300; ++i) {
            t.Step();
            clock.Update();
        }
        t.audio += 0.04;  // some drift, which the resume's snap drops
        for (int i = 0; i < 10; ++i) {
            t.Step();
            clock.Update();
        }
        const double atPause = clock.GetAudioTime();
        for (int i = 0; i < c.pausesAtStart; ++i) clock.Pause();
        EXPECT_TRUE(clock.IsPaused()) << c.what;
        t.Step(1.5);
        if (c.pausesAtStart > 1) clock.Pause();
        t.Step(0.5);
        EXPECT_NEAR(clock.GetAudioTime(), atPause + 2.0, 1e-9)
            << c.what << ": held time counts until the resume";
        for (int i = 0; i < c.resumes; ++i) clock.Resume();
        EXPECT_FALSE(clock.IsPaused()) << c.what;
        EXPECT_NEAR(clock.GetAudioTime(), atPause, 1e-9) << c.what;
        t.Step();
        EXPECT_NEAR(clock.Update(), atPause + 0.01, 1e-9) << c.what << ": snapped to the audio time";
        EXPECT_FALSE(clock.IsSnapRequested()) << c.what;
        t.Step();
        EXPECT_NEAR(clock.Update(), atPause + 0.02, 1e-9) << c.what;
    }

    // A resume without a pause only snaps; so does a snap asked for.
    FakeTime t;
    SongClock clock(t);
    clock.Schedule(-1.0, true);  // song time 0 now
    t.Step();
    clock.Update();
    t.audio += 0.05;
    t.Step();
    EXPECT_NEAR(clock.Update(), 0.02 + 0.05 / 60, 1e-9);
    clock.Resume();
    t.Step();
    EXPECT_NEAR(clock.Update(), 0.08, 1e-9);
    t.audio -= 0.03;
    clock.RequestSnap();
    t.Step();
    EXPECT_NEAR(clock.Update(), 0.06, 1e-9);
}

TEST(SongClock, ASongScheduledAnewForgetsTheTimeHeldAndTheDrift) {
    FakeTime t;
    SongClock clock(t);
    clock.Schedule(0, true);
    t.Step(5);
    clock.Update();
    t.audio += 0.05;
    t.Step();
    clock.Update();
    clock.Pause();
    t.Step(2);
    clock.Schedule(0, true);
    EXPECT_FALSE(clock.IsPaused());
    EXPECT_NEAR(clock.GetMeanDrift(), 0, 1e-12);
    EXPECT_NEAR(clock.GetAudioTime(), -1.0, 1e-12);
    t.Step(1);
    EXPECT_NEAR(clock.Update(), 0.0, 1e-9);
    clock.Resume();  // the old hold is gone: nothing leaves the audio time
    EXPECT_NEAR(clock.GetAudioTime(), 0.0, 1e-9);
}

TEST(SongClock, WithoutAClipTheSongRunsOnGameTime) {
    FakeTime t;
    SongClock clock(t);
    clock.Schedule(0.5, false);
    EXPECT_FALSE(clock.IsOnAudio());
    EXPECT_NEAR(clock.Update(), -1.5, 1e-12);
    t.game += 2;  // game time alone moves the song
    EXPECT_NEAR(clock.Update(), 0.5, 1e-12);
    t.audio += 3;
    t.real += 9;
    EXPECT_NEAR(clock.Update(), 0.5, 1e-12);
    clock.RequestSnap();  // nothing to snap to
    EXPECT_NEAR(clock.Update(), 0.5, 1e-12);
    t.game += 0.25;
    EXPECT_NEAR(clock.Update(), 0.75, 1e-12);
}

}  // namespace

/*
 * Checks the music analysis on generated clips whose answers are known beforehand. ClickTrack
 * makes the sound, Start takes it and WaitFor polls until the result comes out. The order matters:
 * one analysis runs at a time, and a result is handed over once. The silent clip goes through
 * Analyse directly, without polling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/analysis/MusicAnalysis.h"
#include "engine/audio/AudioTestUtil.h"

using engine::MusicAnalysis;
using namespace audiotest;

namespace {

// Short 1 kHz bursts every 0.5 s (120 beats a minute) at 44.1 kHz over a faint
// 110 Hz hum (between bursts of pure silence the tempo tracker loses the beat,
// which no real song asks of it).
std::shared_ptr<const engine::AudioClip> ClickTrack(double seconds) {
    const int rate = 44100;
    const int frames = static_cast<int>(seconds * rate);
    std::vector<float> s(static_cast<size_t>(frames), 0.0f);
    // A 12 s track gets beats 0 to 23, so 24 clicks; beat 24 would start at 12.0 s, which is the
    // end.
    for (int beat = 0; beat * 0.5 < seconds; ++beat) {
        int start = static_cast<int>(beat * 0.5 * rate);
        for (int i = 0; i < 2000 && start + i < frames; ++i)
            s[start + i] =
                static_cast<float>(0.8 * std::exp(-i / 300.0) * std::sin(2 * M_PI * 1000.0 * i / rate));
    }
    for (int i = 0; i < frames; ++i)
        s[i] += 0.02f * static_cast<float>(std::sin(2 * M_PI * 110.0 * i / rate));
    return Clip(std::move(s), 1, rate);
}

std::optional<MusicAnalysis::Result> WaitFor(MusicAnalysis& a) {
    // 3000 tries 10 ms apart wait at least 30 s, so a stuck analysis ends as a failed test instead
    // of a hang.
    for (int i = 0; i < 3000; ++i) {
        if (auto r = a.Poll()) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(MusicAnalysis, FindsTheBeatTheOnsetsAndTheLoudness) {
    auto clip = ClickTrack(12.0);
    MusicAnalysis a;
    ASSERT_TRUE(a.Start(clip));
    EXPECT_TRUE(a.IsRunning());
    EXPECT_FALSE(a.Start(clip));  // one at a time
    auto r = WaitFor(a);
    ASSERT_TRUE(r);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(a.Poll());  // handed over once

    ASSERT_GE(r->beats.size(), 15u);
    std::vector<float> bpm;
    for (size_t i = 0; i < r->beats.size(); ++i) {
        bpm.push_back(r->beats[i].bpm);
        // The shift by 0.25 makes early and late beats alike: 1.49 gives 1.74, then 0.24, then
        // -0.01. A bare remainder would be 0.49 and look far off.
        double off = std::fmod(r->beats[i].time + 0.25, 0.5) - 0.25;
        EXPECT_LT(std::abs(off), 0.03) << r->beats[i].time;
        if (i > 0) {
            EXPECT_GT(r->beats[i].time, r->beats[i - 1].time);
        }
    }
    // The median lets a few beats with a stray tempo pass.
    std::nth_element(bpm.begin(), bpm.begin() + bpm.size() / 2, bpm.end());
    EXPECT_NEAR(bpm[bpm.size() / 2], 120.0f, 3.0f);

    EXPECT_NEAR(static_cast<double>(r->onsets.size()), 24.0, 2.0);
    for (const auto& o : r->onsets) {
        double off = std::fmod(o.time + 0.25, 0.5) - 0.25;  // distance to the nearest click
        EXPECT_LT(std::abs(off), 0.03) << o.time;
        EXPECT_GT(o.strength, 0.0f);
    }

    ASSERT_FALSE(r->values.empty());
    float loudest = 0;
    double covered = 0;
    for (const auto& v : r->values) {
        EXPECT_GE(v.value, 0.0f);
        EXPECT_LE(v.value, 1.0f);
        EXPECT_NEAR(v.time, covered, 1e-9);
        covered += v.length;
        loudest = std::max(loudest, v.value);
    }
    EXPECT_EQ(loudest, 1.0f);
    // 529200 samples are 129.2 blocks of 4096, so the stretches cannot all have the full length.
    EXPECT_NEAR(covered, clip->Length(), 1e-9);
    EXPECT_NEAR(r->values[0].length, 4096.0 / 44100.0, 1e-12);

    EXPECT_TRUE(a.Start(clip));  // free again once handed over
}

TEST(MusicAnalysis, SilenceAndNothing) {
    MusicAnalysis a;
    EXPECT_FALSE(a.Start(nullptr));
    EXPECT_FALSE(a.Poll());
    auto r = MusicAnalysis::Analyse(*Constant(44100, 0.0f));
    EXPECT_TRUE(r.beats.empty());
    EXPECT_TRUE(r.onsets.empty());
    // Scaling to the loudest value must not divide by zero here: a NaN would fail this comparison.
    for (const auto& v : r.values) EXPECT_EQ(v.value, 0.0f);
}

TEST(MusicAnalysis, CancelDropsTheResult) {
    MusicAnalysis a;
    // A long clip, so that Cancel very likely comes while the work is still going.
    ASSERT_TRUE(a.Start(ClickTrack(120.0)));
    a.Cancel();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(a.Poll());
}

}  // namespace

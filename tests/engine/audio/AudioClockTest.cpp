// The audio clock: frames handed to the device, interpolated with the device's
// time between buffers, capped at what was handed out, never backwards.
#include <gtest/gtest.h>

#include <random>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioTestUtil.h"

using engine::AudioMixer;
using engine::AudioSystem;
using namespace audiotest;

namespace {

// A device whose callbacks and time the test scripts.
class ScriptedDevice : public engine::AudioDevice {
public:
    explicit ScriptedDevice(int buffer) : buffer_(buffer), out_(static_cast<size_t>(buffer) * 2) {}
    const char* Name() const override { return "scripted"; }
    int SampleRate() const override { return 48000; }
    int BufferFrames() const override { return buffer_; }
    void Start(AudioMixer& m) override { mixer_ = &m; }
    void Stop() override { mixer_ = nullptr; }
    int64_t NowTicks() const override { return now_; }
    int64_t TicksPerSecond() const override { return 48000; }  // ticks are frames of time
    int LatencyFrames() const override { return latency_; }

    void Callback(int64_t ticks) { mixer_->Render(out_.data(), buffer_, ticks); }
    int64_t now_ = 0;
    int latency_ = 0;
    const std::vector<float>& Out() const { return out_; }

private:
    int buffer_;
    std::vector<float> out_;
    AudioMixer* mixer_ = nullptr;
};

TEST(AudioClock, ManualDeviceClockIsExactDeviceTime) {
    Rig rig(1024);
    EXPECT_EQ(rig.system->DspTime(), 0.0);
    EXPECT_EQ(rig.system->OutputBufferLength(), 1024);
    EXPECT_EQ(rig.system->OutputSampleRate(), 48000);
    const int64_t steps[] = {1, 100, 923, 1024, 2047, 5000, 1, 1, 48000};
    int64_t total = 0;
    double last = 0;
    for (int64_t s : steps) {
        rig.device->Advance(s);
        total += s;
        double t = rig.system->DspTime();
        EXPECT_DOUBLE_EQ(t, static_cast<double>(total) / 48000.0) << "after " << total;
        EXPECT_GT(t, last);
        last = t;
    }
    // Fractions of a frame are carried, not lost.
    for (int i = 0; i < 480; ++i) rig.device->AdvanceSeconds(1.0 / 144000.0);  // a third of a frame
    EXPECT_NEAR(rig.system->DspTime(), static_cast<double>(total + 160) / 48000.0, 1.0 / 48000.0);
}

TEST(AudioClock, ZeroBeforeTheFirstBuffer) {
    auto dev = std::make_unique<ScriptedDevice>(512);
    dev->now_ = 123456;
    AudioSystem system(std::move(dev));
    EXPECT_EQ(system.DspTime(), 0.0);
}

TEST(AudioClock, InterpolatesBetweenBuffersAndCapsAtWhatWasHandedOut) {
    auto owned = std::make_unique<ScriptedDevice>(512);
    ScriptedDevice& dev = *owned;
    AudioSystem system(std::move(owned));
    const double B = 512.0 / 48000.0;

    dev.now_ = 1000;
    dev.Callback(1000);  // buffer 0 asked for at tick 1000
    EXPECT_DOUBLE_EQ(system.DspTime(), 0.0);
    dev.now_ = 1256;
    EXPECT_DOUBLE_EQ(system.DspTime(), 256.0 / 48000.0);
    dev.now_ = 1000 + 5000;  // the next callback is late: the clock waits at the end of buffer 0
    EXPECT_DOUBLE_EQ(system.DspTime(), B);
    dev.Callback(dev.now_);
    EXPECT_DOUBLE_EQ(system.DspTime(), B);
    dev.now_ += 100;
    EXPECT_DOUBLE_EQ(system.DspTime(), (512.0 + 100.0) / 48000.0);
    dev.Callback(dev.now_);  // early: jumps to the frames handed out so far
    EXPECT_DOUBLE_EQ(system.DspTime(), 2 * B);
}

TEST(AudioClock, NeverRunsBackwardsUnderJitter) {
    auto owned = std::make_unique<ScriptedDevice>(256);
    ScriptedDevice& dev = *owned;
    AudioSystem system(std::move(owned));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> jitter(-200, 200);
    std::uniform_int_distribution<int> reads(0, 5);
    int64_t handed = 0;
    int64_t ideal = 0;
    double last = -1;
    for (int k = 0; k < 2000; ++k) {
        ideal += 256;
        int64_t ticks = std::max(dev.now_, ideal + jitter(rng));
        dev.now_ = ticks;
        dev.Callback(ticks);
        int64_t before = handed;
        handed += 256;
        for (int r = reads(rng); r > 0; --r) {
            dev.now_ += jitter(rng) + 200;
            double t = system.DspTime();
            ASSERT_GE(t, last) << "callback " << k;
            ASSERT_LE(t, static_cast<double>(handed) / 48000.0);
            ASSERT_GE(t, static_cast<double>(before) / 48000.0);
            last = t;
        }
    }
}

// A device that holds a buffer before playing it: the clock reads what is heard, the frames
// handed out less that buffer, and a start scheduled on it is mixed where the clock will read it.
TEST(AudioClock, CountsTheFramesHandedOutLessWhatTheDeviceHolds) {
    auto owned = std::make_unique<ScriptedDevice>(512);
    ScriptedDevice& dev = *owned;
    dev.latency_ = 512;
    AudioSystem system(std::move(owned));
    const double B = 512.0 / 48000.0;

    dev.Callback(0);  // buffer 0 is queued; nothing is heard yet
    dev.now_ = 300;
    EXPECT_DOUBLE_EQ(system.DspTime(), 0.0);
    dev.now_ = 512;
    dev.Callback(512);  // buffer 0 starts playing
    EXPECT_DOUBLE_EQ(system.DspTime(), 0.0);
    dev.now_ = 512 + 200;
    EXPECT_DOUBLE_EQ(system.DspTime(), 200.0 / 48000.0);
    dev.now_ = 512 + 900;  // late callback: the clock waits at the end of buffer 0
    EXPECT_DOUBLE_EQ(system.DspTime(), B);

    // Scheduled 700 frames on: the mixer puts it at output frame 512 + 700, in buffer 2.
    auto voice = system.CreateVoice();
    voice.SetClip(Constant(4096, 0.5f));
    voice.PlayScheduled((512.0 + 700.0) / 48000.0);
    dev.Callback(dev.now_);  // buffer 2
    int first = -1;
    for (int f = 0; f < 512 && first < 0; ++f)
        if (dev.Out()[static_cast<size_t>(f) * 2] != 0.0f) first = f;
    EXPECT_EQ(1024 + first, 512 + 700);
}

}  // namespace

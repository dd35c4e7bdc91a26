// The real output path, through SDL's "disk" driver, which writes what the
// device is handed to a file instead of a sound card.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioTestUtil.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/Log.h"

using engine::AudioSystem;
using namespace audiotest;

namespace {

// Sets an environment variable for one scope and puts the old value back at the end, so the driver
// chosen by one test does not reach the next.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied before setenv runs, since that may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

private:
    // Just the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::string old_;
};

// Polls for at most 500 rounds of 10 ms, about five seconds, so a clock that stands still fails
// the test and does not hang it.
bool WaitForClock(const AudioSystem& s, double seconds) {
    for (int i = 0; i < 500 && s.DspTime() < seconds; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return s.DspTime() >= seconds;
}

TEST(SdlAudioDevice, DiskDriverRecordsTheMix) {
    // The process id keeps test runs at the same time from writing to one file.
    auto file = std::filesystem::temp_directory_path() / ("dg_audio_" + std::to_string(::getpid()) + ".raw");
    // Both variables have to be set before the device is opened, as SDL reads them then.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv path("SDL_DISKAUDIOFILE", file.string());
    {
        auto device = engine::SdlAudioDevice::Open(48000, 1024);
        if (!device) GTEST_SKIP() << "this SDL has no disk audio driver";
        EXPECT_EQ(device->BufferFrames(), 1024);
        AudioSystem system(std::move(device));
        auto voice = system.CreateVoice();
        // 2400 frames last 0.05 s, so the voice is long done when the clock reaches 0.3 s.
        voice.SetClip(Constant(2400, 0.5f));
        voice.SetPan(-1.0f);
        voice.Play();
        ASSERT_TRUE(WaitForClock(system, 0.3));
        EXPECT_FALSE(voice.IsPlaying());
    }
    // The block above has ended the system and its device, so the recording is read after playback
    // is over.
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // The division drops a sample cut short at the end of the file.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    int left = 0, right = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        // Exactly 2400 samples of exactly 0.5 mean that no frame was lost, repeated or scaled on
        // the way out.
        left += samples[i] == 0.5f;
        right += samples[i + 1] != 0.0f;
    }
    EXPECT_EQ(left, 2400);
    EXPECT_EQ(right, 0);
}

TEST(SdlAudioDevice, WithoutADeviceTheGameGetsARunningClock) {
    // SDL knows no driver of this name, so opening the real output fails.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::LogCapture log;
    auto system = AudioSystem::Create(false);
    ASSERT_TRUE(system);
    EXPECT_STREQ(system->Device().Name(), "virtual-realtime");
    // The fallback follows real time, so there is no device for a caller to pump.
    EXPECT_EQ(system->ManualDevice(), nullptr);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(WaitForClock(*system, 0.05));
}

TEST(SdlAudioDevice, HeadlessUsesTheManualDevice) {
    auto system = AudioSystem::Create(true);
    ASSERT_TRUE(system->ManualDevice());
    EXPECT_EQ(system->OutputSampleRate(), 48000);
    // 4800 frames at 48000 a second move the clock by 0.1 s.
    system->ManualDevice()->Advance(4800);
    EXPECT_DOUBLE_EQ(system->DspTime(), 0.1);
}

}  // namespace

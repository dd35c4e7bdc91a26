#pragma once
// A world for the flow controller, sound and level tests: a manual frame clock of 10 ms, an
// audio system on a manual virtual device that moves in step with it (one 480-frame buffer a
// frame, so every command reaches the output exactly one buffer later) and captures what it
// renders, preferences and persistent data in a temporary folder, and the assets of
// tests/fixtures/game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "support/TempDataFolder.h"

namespace flowtest {

constexpr int kRate = 48000;
constexpr double kStep = 0.01;
constexpr int kFramesPerStep = 480;

class FlowRig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        dataFolder.emplace("flow-test");
        dir = dataFolder->path();
        ASSERT_FALSE(dir.empty());
        dataFolder->SetStreamingAssets(std::string(DG_TEST_FIXTURES) + "/game/StreamingAssets");
        savedRoot = engine::Resources::AssetsRoot();
        engine::Resources::SetAssetsRoot(std::string(DG_TEST_FIXTURES) + "/game");
        engine::Resources::ClearCache();

        auto d = std::make_unique<engine::VirtualAudioDevice>(engine::VirtualAudioDevice::Mode::Manual, kRate,
                                                              kFramesPerStep);
        d->SetCapture(true);
        device = d.get();
        audio = std::make_unique<engine::AudioSystem>(std::move(d));
        engine::AudioSystem::SetInstance(audio.get());

        auto c = std::make_unique<engine::ManualClock>(kStep);
        clock = c.get();
        world = std::make_unique<engine::World>(std::move(c));
    }

    void TearDown() override {
        world.reset();
        engine::AudioSystem::SetInstance(nullptr);
        audio.reset();
        dataFolder.reset();
        engine::Resources::SetAssetsRoot(savedRoot);
        engine::Log::SetStderr(true);
    }

    // One frame: 10 ms of audio, then the world's frame. The audio clock is thus always one
    // step ahead of the frame clock, in frames and between them alike, so the two advance in
    // step.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            device->AdvanceSeconds(kStep);
            world->Tick();
            audio->Update();
        }
    }
    void Seconds(double s) { Frame(static_cast<int>(std::lround(s / kStep))); }

    template <class T>
    T* Make(const std::string& name, engine::Scene* scene = nullptr) {
        return engine::Object::Create(name, scene)->AddComponent<T>();
    }

    // The rendered left sample at an output frame.
    float Heard(int64_t frame) const { return device->Captured()[static_cast<size_t>(frame) * 2]; }
    int64_t Rendered() const { return static_cast<int64_t>(device->Captured().size() / 2); }

    // Made in SetUp and gone in TearDown, after the world that writes to it.
    std::optional<testsupport::TempDataFolder> dataFolder;
    std::string dir;  // dataFolder's path
    std::string savedRoot;
    engine::VirtualAudioDevice* device = nullptr;
    std::unique_ptr<engine::AudioSystem> audio;
    engine::ManualClock* clock = nullptr;
    std::unique_ptr<engine::World> world;
};

// Sample i of the clip is i / 2^24 (exact in a float, and well inside the output range), so a rendered value
// tells which clip frame was heard.
inline std::shared_ptr<engine::AudioClip> RampClip(int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / 16777216.0f;
    return engine::AudioClip::FromSamples("ramp", std::move(s), 1, kRate);
}
inline long RampFrame(float v) { return std::lround(static_cast<double>(v) * 16777216.0); }

inline std::shared_ptr<engine::AudioClip> ConstantClip(int frames, float value) {
    return engine::AudioClip::FromSamples("constant", std::vector<float>(static_cast<size_t>(frames), value),
                                          1, kRate);
}

}  // namespace flowtest

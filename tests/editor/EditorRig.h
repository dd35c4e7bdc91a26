#pragma once
// An editor over a virtual audio device whose clock moves only when the test says, and a
// silent song of set length: the transport and the metronome are exact against it.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/root/LevelEditor.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"

namespace LevelEditor::testing {

// Hands over the results it is given on the first poll after Start.
class FakeAnalyzer : public SongAnalyzer {
public:
    explicit FakeAnalyzer(engine::MusicAnalysis::Result result) : result(std::move(result)) {}
    bool Start(std::shared_ptr<const engine::AudioClip> clip) override {
        started = clip != nullptr;
        return started;
    }
    std::optional<engine::MusicAnalysis::Result> Poll() override {
        if (!started) return std::nullopt;
        started = false;
        return result;
    }

private:
    engine::MusicAnalysis::Result result;
    bool started = false;
};

struct EditorRig {
    explicit EditorRig(std::string segmentText = "", engine::MusicAnalysis::Result analysis = {}) {
        auto d = std::make_unique<engine::VirtualAudioDevice>();
        device = d.get();
        audio = std::make_unique<engine::AudioSystem>(std::move(d));
        // The root's analyser and the inspector's each hand over the same results.
        editor = std::make_unique<LevelEditor>(
            *audio, segmentText, [analysis] { return std::make_unique<FakeAnalyzer>(analysis); });
    }

    static std::shared_ptr<engine::AudioClip> Song(double seconds, int rate = 48000) {
        return engine::AudioClip::FromSamples("song", std::vector<float>(static_cast<size_t>(seconds * rate)),
                                              1, rate);
    }

    // A mono 16-bit WAV file of the given samples (-1 to 1), or of silence.
    static void WriteWav(const std::string& path, double seconds, int rate,
                         const std::function<double(double)>& sample) {
        const auto frames = static_cast<uint32_t>(seconds * rate);
        std::string wav = "RIFF";
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        auto u16 = [&](uint16_t v) {
            for (int i = 0; i < 2; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        u32(36 + frames * 2);
        wav += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(static_cast<uint32_t>(rate));
        u32(static_cast<uint32_t>(rate) * 2);
        u16(2);
        u16(16);
        wav += "data";
        u32(frames * 2);
        for (uint32_t i = 0; i < frames; ++i) {
            const double v = sample ? sample(static_cast<double>(i) / rate) : 0.0;
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32767)));
        }
        std::ofstream(path, std::ios::binary) << wav;
    }
    static void WriteSilentWav(const std::string& path, double seconds, int rate = 8000) {
        WriteWav(path, seconds, rate, nullptr);
    }

    // Moves the audio clock and runs one editor frame.
    void Frame(double seconds) {
        device->AdvanceSeconds(seconds);
        audio->Update();
        editor->Update();
    }

    engine::VirtualAudioDevice* device = nullptr;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<LevelEditor> editor;
};

}  // namespace LevelEditor::testing

#pragma once
// A decoded sound: interleaved float samples, one or two channels, at the rate the
// file was recorded in. Clips never change once made and are shared between every
// source that plays them (hold them by shared_ptr). The mixer converts rate and
// pitch as it reads, so Frequency() and Samples() stay those of the file: a
// source's position in samples is a position in this clip.
//
// WAV (PCM 8/16/24/32-bit, IEEE float 32/64, plain or extensible headers) and Ogg
// Vorbis are read. Files with more than two channels are folded to stereo (even
// channels left, odd channels right). Every reader is bounded by the bytes it was
// given: bad input gives a null clip and one error line, never a crash.
//
// As an asset, a clip is found by resource path with the extension ".ogg" or
// ".wav" under assets/Resources ({"asset": "Sounds/menu"}).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {

class AudioClip : public Asset {
public:
    // Reads a whole WAV or Ogg Vorbis file; null (and a log line) when it cannot.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    // Decodes bytes read out of a bundle. The format is told by the bytes; the hint
    // (an entry or file name) names the clip.
    static std::shared_ptr<AudioClip> FromMemory(std::span<const uint8_t> bytes, std::string_view nameHint);
    // A clip from samples made in code. Null when channels is not 1 or 2, the rate is
    // not positive or the sample count is not a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency);
    // The resource loader: "Sounds/menu" finds Sounds/menu.ogg or Sounds/menu.wav
    // (or a path given with its extension).
    static std::shared_ptr<AudioClip> LoadResource(const std::string& resourcePath);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Frames (samples per channel).
    int64_t Samples() const { return static_cast<int64_t>(data_.size()) / channels_; }
    // Seconds.
    double Length() const { return static_cast<double>(Samples()) / frequency_; }
    const float* Data() const { return data_.data(); }
    // One sample; 0 outside the clip.
    float Sample(int64_t frame, int channel) const;

    AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency);

private:
    std::string name_;
    std::vector<float> data_;
    int channels_;
    int frequency_;
};

}  // namespace engine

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
// A streamed clip (StreamFromMemory: a song's music) keeps only its Ogg bytes: each voice
// that plays it decodes blocks a little ahead of the play position (see ClipStream.h), so
// loading it and holding it cost the same for any length of song. Its Frequency(),
// Samples() and Length() are those of the whole decode; Data() is null, and Sample()
// decodes to answer (slow: for tests and tools).
//
// A clip streamed from a file section (StreamFromFile: a bundle's stored music entry) holds
// no bytes at all, only the section's descriptor, for as long as the clip lives; each voice
// reads the file through a handle of its own.
//
// As an asset, a clip is found by resource path with the extension ".ogg" or
// ".wav" under assets/Resources ({"asset": "Sounds/menu"}).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipStream.h"
#include "engine/audio/FileSection.h"
#include "engine/core/Resources.h"

namespace engine {

class AudioClip : public Asset {
public:
    // Reads a whole WAV or Ogg Vorbis file; null (and a log line) when it cannot.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    // Decodes bytes read out of a bundle. The format is told by the bytes; the hint
    // (an entry or file name) names the clip.
    static std::shared_ptr<AudioClip> FromMemory(std::span<const uint8_t> bytes, std::string_view nameHint);
    // Keeps an Ogg Vorbis stream to be decoded as it plays. Anything else, and a stream
    // whose length cannot be trusted (a damaged last page), is decoded whole instead.
    static std::shared_ptr<AudioClip> StreamFromMemory(std::vector<uint8_t> bytes, std::string_view nameHint);
    // Streams an Ogg Vorbis stream from a section of a file. Anything else, and a stream whose
    // length cannot be trusted, is read out of the file and decoded whole instead; null (and a
    // log line) when the section cannot be read or decoded.
    static std::shared_ptr<AudioClip> StreamFromFile(std::shared_ptr<const FileSection> section,
                                                     std::string_view nameHint);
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
    int64_t Samples() const { return frames_; }
    // Seconds.
    double Length() const { return static_cast<double>(Samples()) / frequency_; }
    // The samples; null for a streamed clip.
    const float* Data() const { return streamed() ? nullptr : data_.data(); }
    // One sample; 0 outside the clip.
    float Sample(int64_t frame, int channel) const;

    bool streamed() const { return encoded_ != nullptr || section_ != nullptr; }
    // Whether it streams from a file rather than from bytes it holds.
    bool streamedFromFile() const { return section_ != nullptr; }
    // A reader of its own for one voice; null for a clip that is not streamed.
    std::unique_ptr<ClipStream> OpenStream() const;
    // The same sound decoded whole (a copy of a clip that already is).
    std::shared_ptr<AudioClip> DecodeWhole() const;

    AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency);

private:
    AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> encoded,
              std::shared_ptr<const FileSection> section, int channels, int frequency, int64_t frames);

    std::string name_;
    std::vector<float> data_;
    std::shared_ptr<const std::vector<uint8_t>> encoded_;  // the Ogg bytes of a streamed clip
    std::shared_ptr<const FileSection> section_;           // or where they lie in a file
    int channels_;
    int frequency_;
    int64_t frames_;
};

}  // namespace engine

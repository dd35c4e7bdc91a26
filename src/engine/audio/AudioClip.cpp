/*
 * Turns WAV or Ogg Vorbis input into shared clips, either as decoded float samples or as a
 * streamed clip that keeps its encoded source. LoadResource resolves a path and hands it to
 * LoadFile, which reads the bytes for FromMemory; that picks a decoder, and FromSamples checks the
 * result before a clip is built. The two streaming factories probe the Vorbis data first and fall
 * back to FromMemory when it gives no positive length. Sample, OpenStream and DecodeWhole then
 * work from whichever source the clip holds.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/VorbisStream.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Cuts the directory and the last extension, so "Sounds/menu.ogg" gives "menu" and "a.b.ogg" gives
// "a.b". A dot in first place is kept, so ".ogg" does not become an empty name.
std::string StemOf(std::string_view hint) {
    auto slash = hint.find_last_of("/\\");
    if (slash != std::string_view::npos) hint.remove_prefix(slash + 1);
    auto dot = hint.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) hint = hint.substr(0, dot);
    return std::string(hint);
}

}  // namespace

// The frame count is taken from data_, since interleaved has already been moved from; this relies
// on data_ being declared before frames_ in the class. channels must not be zero here, which
// FromSamples ensures before it calls.
AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(interleaved)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int64_t>(data_.size()) / channels) {}

// Takes either encoded or section and leaves data_ empty, so the frame count has to come from the
// caller's probe. Being private, it is out of reach of make_shared, hence the plain new in the
// factories.
AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> encoded,
                     std::shared_ptr<const FileSection> section, int channels, int frequency, int64_t frames)
    : name_(std::move(name)),
      encoded_(std::move(encoded)),
      section_(std::move(section)),
      channels_(channels),
      frequency_(frequency),
      frames_(frames) {}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= Samples() || channel < 0 || channel >= channels_) return 0.0f;
    if (streamed()) {
        // Each call opens a new stream for one frame. If none opens, the zeros in f are the
        // answer.
        auto stream = OpenStream();
        float f[2] = {0, 0};
        if (stream) stream->Read(frame, 1, f);
        return f[channel];
    }
    // Frames are interleaved: in a stereo clip, frame 3, channel 1 is at index 3 * 2 + 1 = 7.
    return data_[static_cast<size_t>(frame) * channels_ + channel];
}

std::unique_ptr<ClipStream> AudioClip::OpenStream() const {
    if (encoded_) return ClipStream::Open(*encoded_, frames_);
    return section_ ? ClipStream::Open(*section_, frames_) : nullptr;
}

std::shared_ptr<AudioClip> AudioClip::DecodeWhole() const {
    if (!streamed()) return std::make_shared<AudioClip>(name_, data_, channels_, frequency_);
    // Declared at this level because the span passed to the decoder points into these bytes and
    // they must outlive the call.
    std::optional<std::vector<uint8_t>> read;
    if (section_) read = section_->ReadAll();
    if (section_ && !read) return nullptr;
    DecodedAudio d = VorbisDecoder::Decode(section_ ? std::span<const uint8_t>(*read) : *encoded_);
    // Failures here return null without a log line, unlike FromMemory.
    if (!d.error.empty()) return nullptr;
    return FromSamples(name_, std::move(d.samples), d.channels, d.frequency);
}

std::shared_ptr<AudioClip> AudioClip::StreamFromMemory(std::vector<uint8_t> bytes,
                                                       std::string_view nameHint) {
    if (VorbisDecoder::Looks(bytes)) {
        std::string why;
        auto probe = VorbisStream::Open(bytes, &why);
        if (probe && probe->TrustedLength() > 0) {
            // The format is copied out of the probe before bytes is moved into the shared buffer.
            // When the probe fails, bytes has not been moved and can still be decoded below.
            const int channels = probe->Channels();
            const int frequency = probe->Frequency();
            const auto frames = static_cast<int64_t>(probe->TrustedLength());
            auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
            return std::shared_ptr<AudioClip>(
                new AudioClip(StemOf(nameHint), std::move(encoded), nullptr, channels, frequency, frames));
        }
    }
    return FromMemory(bytes, nameHint);
}

std::shared_ptr<AudioClip> AudioClip::StreamFromFile(std::shared_ptr<const FileSection> section,
                                                     std::string_view nameHint) {
    if (!section) return nullptr;
    auto probe = VorbisStream::Open(*section);
    if (probe && probe->TrustedLength() > 0) {
        const int channels = probe->Channels();
        const int frequency = probe->Frequency();
        const auto frames = static_cast<int64_t>(probe->TrustedLength());
        return std::shared_ptr<AudioClip>(
            new AudioClip(StemOf(nameHint), nullptr, std::move(section), channels, frequency, frames));
    }
    // section is moved only in the branch that returns, so it is still valid here.
    auto bytes = section->ReadAll();
    if (!bytes) {
        Log::Error("Audio: cannot read " + std::string(nameHint) + " from its file");
        return nullptr;
    }
    return FromMemory(*bytes, nameHint);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
    // The channel test comes first so that the remainder is never taken by zero. Five samples in
    // two channels are refused; an empty vector passes and makes a clip of zero frames.
    if (channels < 1 || channels > 2 || frequency <= 0 || interleaved.size() % channels != 0) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), std::move(interleaved), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::span<const uint8_t> bytes, std::string_view nameHint) {
    DecodedAudio d;
    if (WavDecoder::Looks(bytes)) {
        d = WavDecoder::Decode(bytes);
    } else if (VorbisDecoder::Looks(bytes)) {
        d = VorbisDecoder::Decode(bytes);
    } else {
        d.error = "neither WAV nor Ogg Vorbis";
    }
    // This label is for log lines only; with an empty hint the clip's own name stays empty.
    std::string where = nameHint.empty() ? std::string("<memory>") : std::string(nameHint);
    if (!d.error.empty()) {
        Log::Error("Audio: cannot decode " + where + ": " + d.error);
        return nullptr;
    }
    if (!d.warning.empty()) Log::Warning("Audio: " + where + ": " + d.warning);
    return FromSamples(StemOf(nameHint), std::move(d.samples), d.channels, d.frequency);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) {
        Log::Error("Audio: cannot open " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Audio: cannot read " + path);
        return nullptr;
    }
    return FromMemory(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& resourcePath) {
    std::string file = Resources::FindFile(resourcePath, {".ogg", ".wav", ""});
    if (file.empty()) {
        Log::Error("Audio: no sound at resource path \"" + resourcePath + "\"");
        return nullptr;
    }
    return LoadFile(file);
}

}  // namespace engine

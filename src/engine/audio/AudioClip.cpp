#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string StemOf(std::string_view hint) {
    auto slash = hint.find_last_of("/\\");
    if (slash != std::string_view::npos) hint.remove_prefix(slash + 1);
    auto dot = hint.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) hint = hint.substr(0, dot);
    return std::string(hint);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(interleaved)), channels_(channels), frequency_(frequency) {}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= Samples() || channel < 0 || channel >= channels_) return 0.0f;
    return data_[static_cast<size_t>(frame) * channels_ + channel];
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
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

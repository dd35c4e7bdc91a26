#include "engine/audio/VorbisDecoder.h"

#include <climits>
#include <cstring>
#include <string>

// The decoder's implementation is compiled here, in its own unit: it defines
// one-letter macros that must not leak into other code.
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#define STB_VORBIS_NO_INTEGER_CONVERSION 1
#include <stb/stb_vorbis.h>

namespace engine {

bool VorbisDecoder::Looks(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

DecodedAudio VorbisDecoder::Decode(std::span<const uint8_t> bytes) {
    DecodedAudio out;
    if (!Looks(bytes)) {
        out.error = "not an Ogg stream";
        return out;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        out.error = "stream is too large";
        return out;
    }
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) {
        out.error = "cannot read the Vorbis stream (decoder error " + std::to_string(err) + ")";
        return out;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.sample_rate < 1) {
        stb_vorbis_close(v);
        out.error = "Vorbis stream without channels or rate";
        return out;
    }
    const int channels = info.channels;
    const int outChannels = channels > 2 ? 2 : channels;
    constexpr int kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * channels);
    for (;;) {
        int frames = stb_vorbis_get_samples_float_interleaved(v, channels, chunk.data(),
                                                              static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        size_t at = out.samples.size();
        out.samples.resize(at + static_cast<size_t>(frames) * outChannels);
        float* dst = out.samples.data() + at;
        for (int f = 0; f < frames; ++f) {
            const float* src = chunk.data() + static_cast<size_t>(f) * channels;
            if (channels <= 2) {
                for (int c = 0; c < channels; ++c) dst[f * channels + c] = src[c];
            } else {
                float sum[2] = {0, 0};
                int count[2] = {0, 0};
                for (int c = 0; c < channels; ++c) {
                    sum[c & 1] += src[c];
                    ++count[c & 1];
                }
                dst[f * 2] = sum[0] / count[0];
                dst[f * 2 + 1] = sum[1] / count[1];
            }
        }
    }
    int lastError = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (lastError != VORBIS__no_error && lastError != VORBIS_unexpected_eof) {
        if (out.samples.empty()) {
            out.error = "Vorbis stream is damaged (decoder error " + std::to_string(lastError) + ")";
            return out;
        }
        out.warning = "Vorbis stream is damaged; keeping what decoded";
    }
    out.channels = outChannels;
    out.frequency = static_cast<int>(info.sample_rate);
    return out;
}

}  // namespace engine

#include "engine/audio/VorbisStream.h"

#include <algorithm>
#include <climits>
#include <cstdio>

// Declarations only: the decoder's implementation is compiled in VorbisDecoder.cpp with the
// same switches.
#define STB_VORBIS_HEADER_ONLY 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#define STB_VORBIS_NO_INTEGER_CONVERSION 1
#include <stb/stb_vorbis.h>

#include "engine/audio/FileSection.h"

namespace engine {
namespace {

constexpr int kChunkFrames = 4096;
// As VorbisDecoder: an announced length past this many frames per byte is a damaged last page.
constexpr uint64_t kMaxFramesPerByte = 64;

}  // namespace

std::unique_ptr<VorbisStream> VorbisStream::Open(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < 4 || bytes.size() > static_cast<size_t>(INT_MAX)) {
        if (error) *error = "not a readable Ogg stream";
        return nullptr;
    }
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v && error) *error = "cannot read the Vorbis stream (decoder error " + std::to_string(err) + ")";
    return v ? Finish(v, bytes.size(), error) : nullptr;
}

std::unique_ptr<VorbisStream> VorbisStream::Open(const FileSection& section, std::string* error) {
    // The decoder keeps file offsets in 32 bits.
    if (section.Length() < 4 || section.Offset() + section.Length() > static_cast<uint64_t>(INT_MAX)) {
        if (error) *error = "not a readable Ogg stream";
        return nullptr;
    }
    FILE* f = section.OpenReader();
    if (!f) {
        if (error) *error = "cannot open the file again to read it";
        return nullptr;
    }
    int err = 0;
    // The decoder closes the reader, also when it fails to open.
    stb_vorbis* v =
        stb_vorbis_open_file_section(f, 1, &err, nullptr, static_cast<unsigned int>(section.Length()));
    if (!v && error) *error = "cannot read the Vorbis stream (decoder error " + std::to_string(err) + ")";
    return v ? Finish(v, section.Length(), error) : nullptr;
}

std::unique_ptr<VorbisStream> VorbisStream::Finish(stb_vorbis* v, uint64_t byteCount, std::string* error) {
    std::unique_ptr<VorbisStream> s(new VorbisStream());
    s->v_ = v;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.sample_rate < 1) {
        if (error) *error = "Vorbis stream without channels or rate";
        return nullptr;
    }
    s->channels_ = info.channels;
    s->outChannels_ = info.channels > 2 ? 2 : info.channels;
    s->frequency_ = static_cast<int>(info.sample_rate);
    const uint64_t announced = stb_vorbis_stream_length_in_samples(v);
    if (announced > 0 && announced <= byteCount * kMaxFramesPerByte && announced < UINT_MAX)
        s->trustedLength_ = announced;
    if (s->channels_ > 2) s->fold_.resize(static_cast<size_t>(kChunkFrames) * s->channels_);
    // Finding the length puts the decoder back where it was: at frame 0, untouched.
    return s;
}

VorbisStream::~VorbisStream() {
    if (v_) stb_vorbis_close(v_);
}

bool VorbisStream::Seek(uint64_t frame) {
    if (frame == 0) {
        // A decoder that has decoded nothing is at 0 as opened, exactly as a whole decode starts.
        if (fresh_) return true;
        return stb_vorbis_seek_start(v_) != 0;
    }
    fresh_ = false;
    if (frame >= UINT_MAX) return false;
    return stb_vorbis_seek(v_, static_cast<unsigned int>(frame)) != 0;
}

uint64_t VorbisStream::Decode(float* dst, uint64_t frames) {
    fresh_ = false;
    uint64_t done = 0;
    while (done < frames) {
        const int want = static_cast<int>(std::min<uint64_t>(kChunkFrames, frames - done));
        float* out = dst + done * outChannels_;
        float* into = channels_ <= 2 ? out : fold_.data();
        const int got =
            std::max(0, stb_vorbis_get_samples_float_interleaved(v_, channels_, into, want * channels_));
        if (channels_ > 2) {
            // Even channels left, odd channels right, each side the mean of its channels.
            for (int f = 0; f < got; ++f) {
                const float* src = into + static_cast<size_t>(f) * channels_;
                float sum[2] = {0, 0};
                int count[2] = {0, 0};
                for (int c = 0; c < channels_; ++c) {
                    sum[c & 1] += src[c];
                    ++count[c & 1];
                }
                out[f * 2] = sum[0] / count[0];
                out[f * 2 + 1] = sum[1] / count[1];
            }
        }
        done += static_cast<uint64_t>(got);
        if (got < want) break;
    }
    return done;
}

bool VorbisStream::Damaged() const {
    const int e = stb_vorbis_get_error(v_);
    return e != VORBIS__no_error && e != VORBIS_unexpected_eof;
}

}  // namespace engine

#include "engine/audio/VorbisDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// The decoder's implementation is compiled here, in its own unit: it defines
// one-letter macros that must not leak into other code.
#define STB_VORBIS_NO_PUSHDATA_API 1
#define STB_VORBIS_NO_INTEGER_CONVERSION 1
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

constexpr int kChunkFrames = 4096;
// A segment of a split decode is at least this many frames (about 10 s at 48 kHz): below
// that, starting a decoder and priming it after the seek costs more than it saves.
constexpr uint64_t kMinSegmentFrames = 1u << 19;
constexpr int kMaxSegments = 8;
// A stream whose announced length is past this many frames per byte has a damaged last page.
constexpr uint64_t kMaxFramesPerByte = 64;

stb_vorbis* OpenStream(std::span<const uint8_t> bytes, int* err) {
    return stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), err, nullptr);
}

std::string OpenError(int err) {
    return "cannot read the Vorbis stream (decoder error " + std::to_string(err) + ")";
}

constexpr const char* kDamaged = "Vorbis stream is damaged; keeping what decoded";

// Clips hold one or two channels; more are folded to two.
int OutChannels(int channels) { return channels > 2 ? 2 : channels; }

// Decodes up to `frames` frames (or to the end when frames is 0 and `grow` is given) from
// the decoder's position; more than two channels are folded to two (even ones left, odd
// ones right). Writes to dst, or appends to grow. Returns the frames decoded.
uint64_t DecodeFrames(stb_vorbis* v, int channels, uint64_t frames, float* dst, std::vector<float>* grow) {
    const int outChannels = OutChannels(channels);
    // Only folding needs a buffer between the decoder and the output.
    std::vector<float> chunk(channels > 2 ? static_cast<size_t>(kChunkFrames) * channels : 0);
    uint64_t done = 0;
    for (;;) {
        int want = kChunkFrames;
        if (!grow) {
            if (done >= frames) break;
            want = static_cast<int>(std::min<uint64_t>(kChunkFrames, frames - done));
        }
        float* out;
        if (grow) {
            grow->resize(grow->size() + static_cast<size_t>(want) * outChannels);
            out = grow->data() + grow->size() - static_cast<size_t>(want) * outChannels;
        } else {
            out = dst + done * outChannels;
        }
        // Mono and stereo decode straight into the output.
        float* into = channels <= 2 ? out : chunk.data();
        const int got = stb_vorbis_get_samples_float_interleaved(v, channels, into, want * channels);
        const int n = got > 0 ? got : 0;
        if (channels > 2) {
            for (int f = 0; f < n; ++f) {
                const float* src = chunk.data() + static_cast<size_t>(f) * channels;
                float sum[2] = {0, 0};
                int count[2] = {0, 0};
                for (int c = 0; c < channels; ++c) {
                    sum[c & 1] += src[c];
                    ++count[c & 1];
                }
                out[f * 2] = sum[0] / count[0];
                out[f * 2 + 1] = sum[1] / count[1];
            }
        }
        if (grow) grow->resize(grow->size() - static_cast<size_t>(want - n) * outChannels);
        done += static_cast<uint64_t>(n);
        if (n < want) break;
    }
    return done;
}

bool Readable(int error) { return error == VORBIS__no_error || error == VORBIS_unexpected_eof; }

// The whole stream split in segments decoded side by side, each by its own decoder seeked
// to its first frame (the seek primes the overlap with the packet before, so the samples
// are those of a decode from the start). The last segment's decoder then reads on to the
// real end, past the announced length when the stream was cut inside its last pages. False
// when a segment falls short or fails: the stream is decoded from the start instead.
bool DecodeSplit(std::span<const uint8_t> bytes, int channels, uint64_t length, int segments,
                 DecodedAudio& out) {
    const int outChannels = OutChannels(channels);
    // Room for the last read past the announced end, which finds nothing in a whole stream.
    out.samples.reserve((static_cast<size_t>(length) + kChunkFrames) * outChannels);
    out.samples.assign(static_cast<size_t>(length) * outChannels, 0.0f);
    std::vector<char> ok(static_cast<size_t>(segments), 0);
    stb_vorbis* last = nullptr;
    auto run = [&](int i) {
        const uint64_t start = length * static_cast<uint64_t>(i) / static_cast<uint64_t>(segments);
        const uint64_t end = length * static_cast<uint64_t>(i + 1) / static_cast<uint64_t>(segments);
        int err = 0;
        stb_vorbis* v = OpenStream(bytes, &err);
        if (!v) return;
        if (start == 0 || stb_vorbis_seek(v, static_cast<unsigned int>(start))) {
            const uint64_t got =
                DecodeFrames(v, channels, end - start, out.samples.data() + start * outChannels, nullptr);
            ok[i] = got == end - start && Readable(stb_vorbis_get_error(v));
        }
        if (i == segments - 1 && ok[i]) {
            last = v;
        } else {
            stb_vorbis_close(v);
        }
    };
    std::vector<std::thread> workers;
    try {
        for (int i = 1; i < segments; ++i) workers.emplace_back(run, i);
    } catch (const std::system_error&) {
        // No thread to be had: what did not start is decoded here.
        for (int i = static_cast<int>(workers.size()) + 1; i < segments; ++i) run(i);
    }
    run(0);
    for (auto& w : workers) w.join();
    const bool all = std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
    if (all && last) {
        DecodeFrames(last, channels, 0, nullptr, &out.samples);
        if (!Readable(stb_vorbis_get_error(last))) out.warning = kDamaged;
    }
    if (last) stb_vorbis_close(last);
    if (all && last) out.decoders = segments;
    return all && last;
}

}  // namespace

bool VorbisDecoder::Looks(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

DecodedAudio VorbisDecoder::Decode(std::span<const uint8_t> bytes, int threads) {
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
    stb_vorbis* v = OpenStream(bytes, &err);
    if (!v) {
        out.error = OpenError(err);
        return out;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.sample_rate < 1) {
        stb_vorbis_close(v);
        out.error = "Vorbis stream without channels or rate";
        return out;
    }
    const int channels = info.channels;
    const int outChannels = OutChannels(channels);
    out.channels = outChannels;
    out.frequency = static_cast<int>(info.sample_rate);

    // The stream tells its length (the granule of its last page); one that the bytes could
    // not hold is a damaged last page and is not trusted.
    const uint64_t announced = stb_vorbis_stream_length_in_samples(v);
    const bool trusted = announced > 0 &&
                         announced <= static_cast<uint64_t>(bytes.size()) * kMaxFramesPerByte &&
                         announced < UINT_MAX;
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int segments = trusted ? static_cast<int>(std::min<uint64_t>({static_cast<uint64_t>(threads),
                                                                        static_cast<uint64_t>(kMaxSegments),
                                                                        announced / kMinSegmentFrames}))
                                 : 1;
    if (segments > 1) {
        stb_vorbis_close(v);
        if (DecodeSplit(bytes, channels, announced, segments, out)) return out;
        out.samples = {};
        out.warning.clear();
        v = OpenStream(bytes, &err);
        if (!v) {
            out.error = OpenError(err);
            return out;
        }
    }

    // One allocation up front instead of a buffer that grows (and is copied) over a song.
    if (trusted) out.samples.reserve(static_cast<size_t>(announced) * outChannels);
    DecodeFrames(v, channels, 0, nullptr, &out.samples);
    int lastError = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (!Readable(lastError)) {
        if (out.samples.empty()) {
            out.error = "Vorbis stream is damaged (decoder error " + std::to_string(lastError) + ")";
            return out;
        }
        out.warning = kDamaged;
    }
    return out;
}

}  // namespace engine

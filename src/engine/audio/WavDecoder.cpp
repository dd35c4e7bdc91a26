/*
 * Turns RIFF/WAVE bytes into interleaved float samples of one or two channels. Decode first walks
 * the chunk list, remembering where the format and data chunks lie, then checks the format fields,
 * and only then converts frame by frame through ReadSample. The checks must come before the
 * conversion, because ReadSample trusts the format and sample size it is given. A failed check
 * returns at once with the error set and no samples; a warning comes with whatever could be read.
 */
#include "engine/audio/WavDecoder.h"

#include <cmath>
#include <cstring>
#include <string>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 64;
constexpr int kMaxRate = 1'000'000;

// Built from single bytes, so the value does not depend on the host's byte order or on p being
// aligned.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift: a top byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Non-finite floats would poison every mix they reach.
float Clean(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

// Integer samples are scaled to -1 up to just under 1; float samples keep their value, even beyond
// that range. The caller must have checked the format and bits, since any unlisted PCM size is
// read as 32-bit.
float ReadSample(const uint8_t* p, uint16_t format, int bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            uint32_t u = U32(p);
            std::memcpy(&f, &u, 4);
            return Clean(f);
        }
        uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        return Clean(d);
    }
    switch (bits) {
        case 8:
            // Eight-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that their sign bit lands in bit 31,
            // and the shift back down extends it. FF FF FF becomes 0xFFFFFF00, which is -256, then
            // -1.
            int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) |
                                             (static_cast<uint32_t>(p[1]) << 16) |
                                             (static_cast<uint32_t>(p[2]) << 24));
            return static_cast<float>((v >> 8) / 8388608.0);
        }
        default:
            return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

bool WavDecoder::Looks(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && Tag(bytes.data(), "RIFF") && Tag(bytes.data() + 8, "WAVE");
}

DecodedAudio WavDecoder::Decode(std::span<const uint8_t> bytes) {
    DecodedAudio out;
    if (!Looks(bytes)) {
        out.error = "not a RIFF/WAVE file";
        return out;
    }
    const uint8_t* base = bytes.data();
    const size_t size = bytes.size();

    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // A whole chunk header must fit, which also keeps the subtraction for avail from wrapping
    // below zero.
    while (pos + 8 <= size) {
        const uint8_t* chunk = base + pos;
        size_t chunkSize = U32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = size - body;
        bool cut = chunkSize > avail;
        if (cut) chunkSize = avail;
        // The first chunk of each kind wins; later duplicates are skipped.
        if (Tag(chunk, "fmt ") && !fmt) {
            fmt = base + body;
            fmtSize = chunkSize;
        } else if (Tag(chunk, "data") && !data) {
            data = base + body;
            dataSize = chunkSize;
            if (cut) out.warning = "data chunk is cut short; reading what is there";
        }
        if (cut) break;
        // A 5-byte chunk at 12 has its body at 20 and the next header at 26, not 25.
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    // Checked after the walk, so the data chunk may come before the format chunk. The fields read
    // below lie within these 16 bytes.
    if (!fmt || fmtSize < 16) {
        out.error = "no format chunk";
        return out;
    }
    if (!data) {
        out.error = "no data chunk";
        return out;
    }

    uint16_t format = U16(fmt);
    int channels = U16(fmt + 2);
    uint32_t rate = U32(fmt + 4);
    size_t blockAlign = U16(fmt + 12);
    int bits = U16(fmt + 14);
    if (format == kFormatExtensible) {
        if (fmtSize < 40) {
            out.error = "extensible format chunk is too short";
            return out;
        }
        format = U16(fmt + 24);  // the sub-format GUID starts with the plain format tag
    }
    if (format != kFormatPcm && format != kFormatFloat) {
        out.error = "unsupported WAV encoding " + std::to_string(format) + " (only PCM and float are read)";
        return out;
    }
    bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                       : (bits == 32 || bits == 64);
    if (!bitsOk) {
        out.error = "unsupported sample size of " + std::to_string(bits) + " bits";
        return out;
    }
    if (channels < 1 || channels > kMaxChannels) {
        out.error = "bad channel count " + std::to_string(channels);
        return out;
    }
    // Compared while unsigned, so a huge rate cannot turn negative and the later cast to int is
    // exact.
    if (rate < 1 || rate > static_cast<uint32_t>(kMaxRate)) {
        out.error = "bad sample rate " + std::to_string(rate);
        return out;
    }
    size_t bytesPerSample = static_cast<size_t>(bits / 8);
    // This also rejects a block size of zero, which the division below relies on. A larger block
    // is accepted, and its extra bytes are skipped in each frame.
    if (blockAlign < bytesPerSample * channels) {
        out.error = "block size " + std::to_string(blockAlign) + " is smaller than one frame";
        return out;
    }

    // Only whole frames are read: 10 bytes in blocks of 4 give 2 frames, and the last 2 bytes are
    // dropped with a warning. An empty data chunk gives no samples and no error.
    size_t frames = dataSize / blockAlign;
    if (dataSize % blockAlign != 0 && out.warning.empty()) out.warning = "data ends inside a frame";
    int outChannels = channels > 2 ? 2 : channels;
    out.samples.resize(frames * outChannels);
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = data + f * blockAlign;
        if (channels <= 2) {
            for (int c = 0; c < channels; ++c)
                out.samples[f * channels + c] = ReadSample(frame + c * bytesPerSample, format, bits);
        } else {
            // Fold to stereo: even channels to the left, odd to the right.
            float sum[2] = {0, 0};
            // Each side is averaged over its own channels. With three channels the left is the
            // mean of channels 0 and 2 and the right is channel 1 alone; folding starts at three,
            // so neither count is zero.
            int count[2] = {0, 0};
            for (int c = 0; c < channels; ++c) {
                sum[c & 1] += ReadSample(frame + c * bytesPerSample, format, bits);
                ++count[c & 1];
            }
            out.samples[f * 2] = sum[0] / count[0];
            out.samples[f * 2 + 1] = sum[1] / count[1];
        }
    }
    out.channels = outChannels;
    out.frequency = static_cast<int>(rate);
    return out;
}

}  // namespace engine

/*
 * Builds test input and reads back what was rendered. MakeWav assembles a WAV in memory from
 * FmtChunk and EncodeSamples, each wrapped by PutChunk and closed by Riff. Clip, Ramp and Constant
 * make clips with known samples. A test plays them through a Rig, which pumps the device by hand
 * and then looks up single output frames in the capture.
 */
#pragma once
// Shared helpers for the audio tests: WAV bytes made in code, generated clips and
// an audio system on a manual virtual device that keeps what it rendered.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"

namespace audiotest {

// Low byte first, as RIFF wants: 0x1234 becomes 34 12. The casts drop anything above bit 15.
inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// The tag needs at least four characters; exactly four are copied, without the terminator.
inline void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct WavSpec {
    uint16_t format = 1;  // 1 PCM, 3 float
    int channels = 1;
    uint32_t rate = 48000;
    int bits = 16;
    // Makes FmtChunk write the longer header, where the real format moves into the sub-format
    // field.
    bool extensible = false;
};

// The encoded sample bytes for values in [-1, 1].
inline std::vector<uint8_t> EncodeSamples(const WavSpec& s, const std::vector<double>& samples) {
    std::vector<uint8_t> d;
    for (double v : samples) {
        if (s.format == 3 && s.bits == 32) {
            float f = static_cast<float>(v);
            uint32_t u;
            // memcpy takes the bit pattern without breaking the aliasing rules.
            std::memcpy(&u, &f, 4);
            Put32(d, u);
        } else if (s.format == 3) {
            // A float format with any bit depth other than 32 lands here and is written as an
            // eight-byte double, low word first.
            uint64_t u;
            std::memcpy(&u, &v, 8);
            Put32(d, static_cast<uint32_t>(u));
            Put32(d, static_cast<uint32_t>(u >> 32));
        } else if (s.bits == 8) {
            // 8-bit WAV samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
            d.push_back(static_cast<uint8_t>(std::lround(v * 127.0) + 128));
        } else if (s.bits == 16) {
            // Scaling by 32767 keeps the range symmetric, so -1 becomes -32767 and the lowest
            // 16-bit value is not produced.
            Put16(d, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
        } else if (s.bits == 24) {
            int32_t i = static_cast<int32_t>(std::lround(v * 8388607.0));
            d.push_back(static_cast<uint8_t>(i));
            d.push_back(static_cast<uint8_t>(i >> 8));
            d.push_back(static_cast<uint8_t>(i >> 16));
        } else {
            Put32(d, static_cast<uint32_t>(static_cast<int32_t>(std::llround(v * 2147483647.0))));
        }
    }
    return d;
}

inline std::vector<uint8_t> FmtChunk(const WavSpec& s) {
    std::vector<uint8_t> f;
    // Bytes in one frame over all channels: 2 channels of 16 bits give 4.
    uint16_t blockAlign = static_cast<uint16_t>(s.channels * s.bits / 8);
    Put16(f, s.extensible ? 0xFFFE : s.format);
    Put16(f, static_cast<uint16_t>(s.channels));
    Put32(f, s.rate);
    Put32(f, s.rate * blockAlign);
    Put16(f, blockAlign);
    Put16(f, static_cast<uint16_t>(s.bits));
    if (s.extensible) {
        // The size of what follows in this chunk: 2 + 4 + 2 + 14 bytes.
        Put16(f, 22);
        Put16(f, static_cast<uint16_t>(s.bits));
        Put32(f, 0);
        Put16(f, s.format);  // sub-format GUID: the tag, then the fixed tail
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        f.insert(f.end(), tail, tail + 14);
    }
    return f;
}

// claimedSize lets a test write a header that disagrees with the body, which is still written in
// full. UINT32_MAX means the true size, so that value itself can't be claimed.
inline void PutChunk(std::vector<uint8_t>& b, const char* tag, const std::vector<uint8_t>& body,
                     uint32_t claimedSize = UINT32_MAX) {
    PutTag(b, tag);
    Put32(b, claimedSize == UINT32_MAX ? static_cast<uint32_t>(body.size()) : claimedSize);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets. The pad byte is not counted in the chunk's own size.
    if (body.size() & 1) b.push_back(0);
}

inline std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The 4 covers the WAVE tag, which lies inside the RIFF size.
    Put32(b, static_cast<uint32_t>(chunks.size() + 4));
    PutTag(b, "WAVE");
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

inline std::vector<uint8_t> MakeWav(const WavSpec& s, const std::vector<double>& samples) {
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "fmt ", FmtChunk(s));
    PutChunk(chunks, "data", EncodeSamples(s, samples));
    return Riff(chunks);
}

inline std::shared_ptr<engine::AudioClip> Clip(std::vector<float> samples, int channels = 1,
                                               int rate = 48000) {
    return engine::AudioClip::FromSamples("test", std::move(samples), channels, rate);
}

// Sample i is i * kRampStep, so a rendered value tells which clip frame it came from.
constexpr float kRampStep = 1.0f / 65536.0f;
// The step is a power of two, so the products are exact in a float up to 2^24 frames. Samples
// reach 1.0 at frame 65536.
inline std::shared_ptr<engine::AudioClip> Ramp(int frames, int rate = 48000) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[i] = static_cast<float>(i) * kRampStep;
    return Clip(std::move(s), 1, rate);
}
// Undoes Ramp, but just for a voice heard at full gain: at half volume frame 480 reads as 240.
// Silence also reads as frame 0.
inline long RampFrame(float v) { return std::lround(v / kRampStep); }

inline std::shared_ptr<engine::AudioClip> Constant(int frames, float value, int channels = 1) {
    return Clip(std::vector<float>(static_cast<size_t>(frames) * channels, value), channels);
}

// An audio system on a manual virtual device that captures its output from frame 0.
struct Rig {
    explicit Rig(int bufferFrames = 256, int rate = 48000) {
        auto d = std::make_unique<engine::VirtualAudioDevice>(engine::VirtualAudioDevice::Mode::Manual, rate,
                                                              bufferFrames);
        // Capture has to be on before the system takes the device, because buffer 0 goes out
        // before a test pumps anything.
        d->SetCapture(true);
        device = d.get();
        system = std::make_unique<engine::AudioSystem>(std::move(d));
    }
    // The capture is interleaved stereo, so frame f sits at 2f and 2f + 1. The frame must already
    // be rendered; the index is not checked.
    float Left(int64_t frame) const { return device->Captured()[static_cast<size_t>(frame) * 2]; }
    float Right(int64_t frame) const { return device->Captured()[static_cast<size_t>(frame) * 2 + 1]; }
    int64_t CapturedFrames() const { return static_cast<int64_t>(device->Captured().size() / 2); }
    // Advances until at least `frame` has been rendered.
    void RenderThrough(int64_t frame) {
        while (CapturedFrames() <= frame) device->Pump();
    }
    // The first rendered frame whose left sample is not 0, or -1.
    int64_t FirstSound(int64_t from = 0) const {
        // A sound on either side counts. A ramp played from its start is found one frame late,
        // since its frame 0 is itself 0.
        for (int64_t f = from; f < CapturedFrames(); ++f)
            if (Left(f) != 0.0f || Right(f) != 0.0f) return f;
        return -1;
    }

    // Owned by the system below, so it is valid for as long as that lives.
    engine::VirtualAudioDevice* device;
    std::unique_ptr<engine::AudioSystem> system;
};

}  // namespace audiotest

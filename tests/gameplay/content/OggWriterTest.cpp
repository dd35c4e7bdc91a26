#include <gtest/gtest.h>

#include <cmath>

#include "content/OggWriter.h"
#include "content/SongDescription.h"
#include "content/SongRenderer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisDecoder.h"

namespace Content {
namespace {

const char* kSong = R"({
  "name": "small", "seed": 11, "tempo": [[0, 140]], "key": "G", "scale": "major", "tail": 0.25,
  "drums": {"d": {"kick": "x...x...x...x...", "hat": "..x...x...x...x."}},
  "bass": {"b": "r-.rr-.rr-.rr-.o"}, "lead": {"l": "0 - 2 - 4 - 2 - 0 - - - . . . ."},
  "sections": [{"bars": 1, "chords": ["G C"], "drums": "d", "bass": "b", "lead": "l", "pad": true}]
})";

// The engine's decoder reads the encoder's output back: as many frames as were written,
// the channels asked for, and the same sound (lossy, so only near).
TEST(OggWriterTest, DecodesToTheRenderedLengthAndSound) {
    auto song = SongDescription::Parse(kSong);
    ASSERT_TRUE(song);
    AudioBus bus = SongRenderer::Render(*song);
    for (bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "mono" : "stereo");
        OggWriter::Options options;
        options.mono = mono;
        std::string error;
        auto bytes = OggWriter::Encode(bus, options, &error);
        ASSERT_TRUE(bytes) << error;
        auto clip = engine::AudioClip::FromMemory(*bytes, "small.ogg");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), mono ? 1 : 2);
        EXPECT_EQ(clip->Frequency(), bus.SampleRate());
        EXPECT_EQ(clip->Samples(), static_cast<int64_t>(bus.Frames()));
        double signal = 0, noise = 0;
        for (size_t f = 0; f < bus.Frames(); f++) {
            float want = mono ? (bus.L(f) + bus.R(f)) * 0.5f : bus.L(f);
            float got = clip->Sample(static_cast<int64_t>(f), 0);
            signal += want * want;
            noise += (got - want) * (got - want);
        }
        EXPECT_GT(10 * std::log10(signal / noise), 12.0) << "the decoded sound is not the rendered one";
    }
}

TEST(OggWriterTest, TheSameSamplesGiveTheSameBytesAndTheSerialIsTheStreams) {
    auto song = SongDescription::Parse(kSong);
    ASSERT_TRUE(song);
    OggWriter::Options options;
    options.serial = 0x5eed;
    auto a = OggWriter::Encode(SongRenderer::Render(*song), options);
    auto b = OggWriter::Encode(SongRenderer::Render(*song), options);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // The first page header: "OggS", version, flags, granule (8 bytes), then the serial.
    ASSERT_GT(a->size(), 18u);
    EXPECT_EQ(std::string(a->begin(), a->begin() + 4), "OggS");
    uint32_t serial = (*a)[14] | (*a)[15] << 8 | (*a)[16] << 16 | static_cast<uint32_t>((*a)[17]) << 24;
    EXPECT_EQ(serial, 0x5eedu);
}

TEST(OggWriterTest, RefusesWhatItCannotEncode) {
    std::string error;
    EXPECT_FALSE(OggWriter::Encode(AudioBus(0, 48000), {}, &error));
    EXPECT_NE(error.find("no samples"), std::string::npos) << error;
    OggWriter::Options badQuality;
    badQuality.quality = 5.0f;
    error.clear();
    EXPECT_FALSE(OggWriter::Encode(AudioBus(480, 48000), badQuality, &error));
    EXPECT_NE(error.find("refuses"), std::string::npos) << error;
}

// A long stream is decoded in segments side by side: the samples must be exactly those of a
// decode from the start, at every segment join, and a stream cut short (its length then
// wrong) must come out as the one-decoder reading of the same bytes, warning included.
TEST(OggWriterTest, ASplitDecodeGivesTheSamplesOfAWholeOne) {
    // 200 s at 8 kHz: long enough to be split three ways, cheap to encode.
    AudioBus bus(1600000, 8000);
    uint32_t noise = 12345;
    for (size_t f = 0; f < bus.Frames(); f++) {
        const double t = static_cast<double>(f) / bus.SampleRate();
        noise = noise * 1664525u + 1013904223u;
        const float n = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) - 0.5f;
        bus.L(f) = static_cast<float>(0.4 * std::sin(2 * M_PI * (200 + 5 * t) * t)) + 0.05f * n;
        bus.R(f) = static_cast<float>(0.3 * std::sin(2 * M_PI * 330 * t)) - 0.05f * n;
    }
    std::string error;
    auto whole = OggWriter::Encode(bus, {}, &error);
    ASSERT_TRUE(whole) << error;
    const std::vector<uint8_t>& full = *whole;
    const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(full.size() * 2 / 3));
    for (const std::vector<uint8_t>* bytes : {&full, &cut}) {
        SCOPED_TRACE(bytes == &cut ? "cut short" : "whole");
        const engine::DecodedAudio one = engine::VorbisDecoder::Decode(*bytes, 1);
        const engine::DecodedAudio split = engine::VorbisDecoder::Decode(*bytes, 4);
        ASSERT_TRUE(one.error.empty()) << one.error;
        EXPECT_EQ(split.error, one.error);
        EXPECT_EQ(split.warning, one.warning);
        EXPECT_EQ(split.channels, 2);
        // The split ran (and its answer is not a fallback to one decoder).
        EXPECT_EQ(one.decoders, 1);
        EXPECT_GT(split.decoders, 1);
        ASSERT_EQ(split.samples.size(), one.samples.size());
        size_t firstDiff = one.samples.size();
        for (size_t i = 0; i < one.samples.size() && firstDiff == one.samples.size(); i++)
            if (split.samples[i] != one.samples[i]) firstDiff = i;
        EXPECT_EQ(firstDiff, one.samples.size()) << "frames differ from frame " << firstDiff / 2;
        if (bytes == &full) {
            EXPECT_EQ(one.samples.size(), bus.Frames() * 2);
        }
    }
}

}  // namespace
}  // namespace Content

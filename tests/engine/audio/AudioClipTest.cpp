/*
 * Builds WAV and Ogg Vorbis bytes in memory or reads a fixture, decodes them into clips and
 * compares the frames, layout and log lines with known values. The WAV tests put files together
 * from chunks, so a case can reorder, shorten or misstate one part while the rest stays valid. A
 * decode that fails must give a null clip, and the log captures check how loudly it does so: one
 * error for a rejected file, one warning for a WAV cut short but still usable. The last tests
 * cover a missing path and clips made straight from samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestUtil.h"
#include "engine/core/Log.h"

using engine::AudioClip;
using engine::LogCapture;
using engine::LogLevel;
using namespace audiotest;

namespace {

// Four interleaved stereo frames, left before right. The values are 0 or sums of powers of two, so
// 32-bit floats hold them exactly and the float cases can demand a tolerance of 0. Full scale
// appears only as -1.0, because signed integer samples have no code for +1.0.
const std::vector<double> kStereoValues = {0.0, 0.5, -0.5, 0.25, 0.75, -1.0, 0.125, -0.0625};

struct FormatCase {
    const char* name;
    WavSpec spec;
    // Largest allowed error per sample. For integer formats it is a little more than one
    // quantisation step: 8 bits step by 1/128, which is just under 1/120.
    double tolerance;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, DecodesSamplesAndLayout) {
    const FormatCase& c = GetParam();
    WavSpec s = c.spec;
    // Channels and rate are set here for every case, so the 0 rate in the case table never reaches
    // the decoder.
    s.channels = 2;
    s.rate = 22050;
    auto bytes = MakeWav(s, kStereoValues);
    auto clip = AudioClip::FromMemory(bytes, "sounds/hit.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "hit");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Samples(), 4);
    EXPECT_DOUBLE_EQ(clip->Length(), 4.0 / 22050);
    // Index i maps to frame i / 2 and channel i % 2: i = 5 is frame 2, right channel, and expects
    // -1.0.
    for (size_t i = 0; i < kStereoValues.size(); ++i)
        EXPECT_NEAR(clip->Sample(static_cast<int64_t>(i / 2), static_cast<int>(i % 2)), kStereoValues[i],
                    c.tolerance)
            << "sample " << i;
}

// Format 1 is integer PCM and 3 is IEEE float. The extensible cases carry the same samples behind
// the longer format chunk, so they must decode just as their plain twins do.
INSTANTIATE_TEST_SUITE_P(AudioClip, WavFormats,
                         ::testing::Values(FormatCase{"pcm8", {1, 2, 0, 8, false}, 1.0 / 120},
                                           FormatCase{"pcm16", {1, 2, 0, 16, false}, 1.0 / 30000},
                                           FormatCase{"pcm24", {1, 2, 0, 24, false}, 1e-6},
                                           FormatCase{"pcm32", {1, 2, 0, 32, false}, 1e-7},
                                           FormatCase{"float32", {3, 2, 0, 32, false}, 0},
                                           FormatCase{"float64", {3, 2, 0, 64, false}, 1e-7},
                                           FormatCase{"extensible_pcm16", {1, 2, 0, 16, true}, 1.0 / 30000},
                                           FormatCase{"extensible_float", {3, 2, 0, 32, true}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipWav, ReadsChunksInAnyOrderWithPadding) {
    WavSpec s;
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "LIST", {1, 2, 3});  // odd size: a pad byte follows
    // The samples come before the format that explains them, so the decoder has to remember where
    // they are and decode once all chunks have been walked. Missing the pad byte after LIST would
    // put this header one byte off.
    PutChunk(chunks, "data", EncodeSamples(s, {0.5, -0.5}));
    PutChunk(chunks, "fmt ", FmtChunk(s));
    auto clip = AudioClip::FromMemory(Riff(chunks), "x");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), 2);
    EXPECT_NEAR(clip->Sample(1, 0), -0.5, 1e-4);
}

TEST(AudioClipWav, CutDataChunkKeepsWholeFramesThatArePresent) {
    WavSpec s;
    s.channels = 2;
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "fmt ", FmtChunk(s));
    auto body = EncodeSamples(s, {0.5, 0.5, 0.25, 0.25, 0.125});  // 2.5 frames
    // The header claims 4000 bytes but only about ten follow, so the length must come from the
    // bytes present. Five 16-bit samples in stereo are two whole frames and a half; the half is
    // dropped and Samples() is 2.
    PutChunk(chunks, "data", body, 4000);
    auto bytes = Riff(chunks);
    bytes.resize(bytes.size() - 1);  // drop the pad byte PutChunk added
    LogCapture log;
    auto clip = AudioClip::FromMemory(bytes, "cut.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), 2);
    EXPECT_NEAR(clip->Sample(1, 1), 0.25, 1e-4);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(AudioClipWav, FoldsManyChannelsToStereo) {
    WavSpec s;
    s.channels = 4;
    s.format = 3;
    s.bits = 32;
    // Even channels are averaged into the left and odd ones into the right: (0.2 + 0.6) / 2 = 0.4
    // and (0.4 + 0.8) / 2 = 0.6.
    auto clip = AudioClip::FromMemory(MakeWav(s, {0.2, 0.4, 0.6, 0.8}), "quad");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_NEAR(clip->Sample(0, 0), 0.4, 1e-6);  // channels 0 and 2
    EXPECT_NEAR(clip->Sample(0, 1), 0.6, 1e-6);  // channels 1 and 3
}

// One NaN added into a mix turns the whole sum into NaN, so such samples have to be replaced while
// decoding. The finite neighbour must come through unchanged.
TEST(AudioClipWav, NonFiniteFloatsBecomeSilence) {
    WavSpec s;
    s.format = 3;
    s.bits = 32;
    auto clip = AudioClip::FromMemory(MakeWav(s, {NAN, INFINITY, 0.5}), "nan");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Sample(0, 0), 0.0f);
    EXPECT_EQ(clip->Sample(1, 0), 0.0f);
    EXPECT_EQ(clip->Sample(2, 0), 0.5f);
}

struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<BadCase> BadWavs() {
    WavSpec s;
    auto data = EncodeSamples(s, {0.1, 0.2});
    // Wraps a format chunk made from the given spec around the same valid samples, so the spec is
    // the only thing wrong in the cases built with it.
    auto with = [&](WavSpec spec) {
        std::vector<uint8_t> c;
        PutChunk(c, "fmt ", FmtChunk(spec));
        PutChunk(c, "data", data);
        return Riff(c);
    };
    std::vector<BadCase> cases;
    {
        std::vector<uint8_t> c;
        PutChunk(c, "data", data);
        cases.push_back({"no_format", Riff(c)});
    }
    {
        std::vector<uint8_t> c;
        PutChunk(c, "fmt ", FmtChunk(s));
        cases.push_back({"no_data", Riff(c)});
    }
    {
        std::vector<uint8_t> c;
        auto f = FmtChunk(s);
        // Twelve bytes end just before the block align and bits per sample fields.
        f.resize(12);
        PutChunk(c, "fmt ", f);
        PutChunk(c, "data", data);
        cases.push_back({"short_format", Riff(c)});
    }
    {
        WavSpec e = s;
        e.extensible = true;
        std::vector<uint8_t> c;
        auto f = FmtChunk(e);
        // The sub-format identifier starts at byte 24 of an extensible format chunk and is 16
        // bytes long, so a cut at 30 leaves only its first six bytes.
        f.resize(30);
        PutChunk(c, "fmt ", f);
        PutChunk(c, "data", data);
        cases.push_back({"short_extensible", Riff(c)});
    }
    WavSpec adpcm = s;
    adpcm.format = 2;
    cases.push_back({"adpcm", with(adpcm)});
    WavSpec bits12 = s;
    bits12.bits = 12;
    cases.push_back({"twelve_bits", with(bits12)});
    // The default spec has 16 bits, so changing the format alone gives a 16-bit float, which is
    // refused.
    WavSpec float16 = s;
    float16.format = 3;
    cases.push_back({"float16", with(float16)});
    WavSpec mute = s;
    mute.channels = 0;
    cases.push_back({"no_channels", with(mute)});
    WavSpec norate = s;
    norate.rate = 0;
    cases.push_back({"no_rate", with(norate)});
    {
        auto b = with(s);
        // 12 bytes of RIFF header, 8 of chunk header, then offset 12 within the format chunk: the
        // little-endian block align.
        b[12 + 8 + 12] = 1;  // block align 1 for 16-bit samples
        b[12 + 8 + 13] = 0;
        cases.push_back({"block_smaller_than_frame", b});
    }
    cases.push_back({"riff_header_only", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}});
    // Twelve bytes, as long as a full RIFF header, so it has to be refused for its content and not
    // for its length.
    cases.push_back({"not_audio", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}});
    cases.push_back({"empty", {}});
    return cases;
}

TEST(AudioClipWav, RejectsBrokenFilesWithOneErrorLine) {
    for (const auto& c : BadWavs()) {
        // A fresh capture for each case keeps the error count from adding up across files.
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromMemory(c.bytes, "bad.wav")) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
        EXPECT_TRUE(log.Contains("bad.wav")) << c.name;
    }
}

TEST(AudioClipWav, HugeChunkSizesNeverReadPastTheBytes) {
    WavSpec s;
    std::vector<uint8_t> chunks;
    // In 32-bit arithmetic the next offset, 12 + 8 + 0xFFFFFFF0, would wrap round to 4, back
    // inside the RIFF header.
    PutChunk(chunks, "JUNK", {0, 0}, 0xFFFFFFF0u);
    PutChunk(chunks, "fmt ", FmtChunk(s));
    LogCapture log;
    EXPECT_FALSE(AudioClip::FromMemory(Riff(chunks), "junk"));  // the junk swallows the rest
}

// A file that can't be opened gives an empty vector, so callers check the size before using the
// bytes.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kOgg = std::string(DG_TEST_FIXTURES) + "/audio/tone_440hz_left.ogg";

// Zero crossings from negative to positive, per second.
double Frequency(const AudioClip& c, int channel) {
    int crossings = 0;
    for (int64_t i = 1; i < c.Samples(); ++i)
        if (c.Sample(i - 1, channel) < 0 && c.Sample(i, channel) >= 0) ++crossings;
    // Over 0.25 s one crossing more or less moves the result by 4 Hz, so the 12 Hz tolerance used
    // below allows for three.
    return crossings / c.Length();
}

// A sine of amplitude A gives A / sqrt(2), so half scale gives about 0.354. An empty clip gives
// NaN, which fails any comparison made with it.
double Rms(const AudioClip& c, int channel) {
    double sum = 0;
    for (int64_t i = 0; i < c.Samples(); ++i) sum += c.Sample(i, channel) * c.Sample(i, channel);
    return std::sqrt(sum / c.Samples());
}

// The fixture: 0.25 s at 44100 Hz, stereo, a 440 Hz sine at half scale on the left
// and silence on the right (oggenc -q 2).
TEST(AudioClipVorbis, DecodesTheFixture) {
    auto clip = AudioClip::LoadFile(kOgg);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "tone_440hz_left");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_NEAR(clip->Length(), 0.25, 0.01);
    EXPECT_NEAR(Frequency(*clip, 0), 440.0, 12.0);
    EXPECT_NEAR(Rms(*clip, 0), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_LT(Rms(*clip, 1), 0.01);
}

TEST(AudioClipVorbis, DamagedStreams) {
    auto bytes = ReadAll(kOgg);
    ASSERT_GT(bytes.size(), 1000u);
    auto full = AudioClip::FromMemory(bytes, "whole");
    ASSERT_TRUE(full);
    {
        // Cut inside the audio pages: what decodes is kept, with a warning or
        // silently, never more.
        auto half = std::vector<uint8_t>(bytes.begin(), bytes.end() - 400);
        LogCapture log;
        auto clip = AudioClip::FromMemory(half, "half");
        ASSERT_TRUE(clip);
        EXPECT_LT(clip->Samples(), full->Samples());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    {
        // The identification header mangled.
        auto broken = bytes;
        // The first Ogg page has a 27-byte header and one segment entry, so its 30-byte Vorbis
        // packet fills bytes 28 to 57. XOR with a nonzero value changes each of them.
        for (size_t i = 28; i < 58; ++i) broken[i] ^= 0x5A;
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromMemory(broken, "broken.ogg"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    {
        std::vector<uint8_t> garbage = {'O', 'g', 'g', 'S'};
        // The Ogg signature stays in front and only the added bytes are filled, so the data is
        // recognised as Ogg and then has to fail as a stream.
        garbage.resize(300, 0x41);
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromMemory(garbage, "garbage.ogg"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

TEST(AudioClip, MissingFileIsNullWithAnError) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadFile("/nonexistent/dir/song.ogg"));
    EXPECT_TRUE(log.Contains("/nonexistent/dir/song.ogg"));
}

TEST(AudioClip, FromSamplesChecksItsLayout) {
    // Three values don't divide into stereo frames; the next calls try an unsupported channel
    // count and a zero rate, by which the length would have to be divided.
    EXPECT_FALSE(AudioClip::FromSamples("a", {0, 0, 0}, 2, 48000));
    EXPECT_FALSE(AudioClip::FromSamples("a", {0, 0}, 3, 48000));
    EXPECT_FALSE(AudioClip::FromSamples("a", {0, 0}, 1, 0));
    auto c = AudioClip::FromSamples("a", {0.5f, -0.5f}, 2, 8000);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Samples(), 1);
    EXPECT_EQ(c->Sample(1, 0), 0.0f);  // outside the clip
    EXPECT_EQ(c->Sample(0, 2), 0.0f);
}

}  // namespace

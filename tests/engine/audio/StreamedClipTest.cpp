// A streamed clip against the same stream decoded whole: the reader's frames, and what the
// mixer makes of them through every kind of play (block edges, seeks, loops, pauses,
// scheduled starts, resampling), must be the same to the last bit.
//
// The fixtures were made with tools/content/make-song from the .json beside each:
//   make-song song_stereo_48k.json song_stereo_48k.ogg
//   make-song song_mono_44k.json song_mono_44k.ogg --mono
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AudioTestUtil.h"
#include "engine/audio/ClipStream.h"

using namespace engine;
using audiotest::Rig;

namespace {

// A file that can't be opened gives an empty vector and no error here, so callers check the clips
// they make from the bytes.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(DG_TEST_FIXTURES) + "/audio/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One stream opened in two ways. The whole decode is the reference that the streamed clip is
// measured against.
struct Pair {
    std::shared_ptr<AudioClip> streamed, whole;
};

Pair Load(const std::string& fixture) {
    auto bytes = ReadFixture(fixture);
    Pair p;
    p.whole = AudioClip::FromMemory(bytes, fixture);
    p.streamed = AudioClip::StreamFromMemory(bytes, fixture);
    return p;
}

const char* const kFixtures[] = {"song_stereo_48k.ogg", "song_mono_44k.ogg", "tone_440hz_left.ogg"};

TEST(StreamedClip, KeepsTheShapeOfTheWholeDecode) {
    for (const char* fixture : kFixtures) {
        SCOPED_TRACE(fixture);
        Pair p = Load(fixture);
        ASSERT_TRUE(p.whole);
        ASSERT_TRUE(p.streamed);
        EXPECT_TRUE(p.streamed->streamed());
        EXPECT_FALSE(p.whole->streamed());
        // A streamed clip has no sample array to point at. Its samples are reached through Sample,
        // OpenStream or DecodeWhole.
        EXPECT_EQ(p.streamed->Data(), nullptr);
        EXPECT_EQ(p.streamed->Samples(), p.whole->Samples());
        EXPECT_EQ(p.streamed->Channels(), p.whole->Channels());
        EXPECT_EQ(p.streamed->Frequency(), p.whole->Frequency());
        // The first frame, the two on either side of the first block edge, and the last frame of
        // the clip.
        for (int64_t f : {int64_t{0}, int64_t{ClipStream::kBlockFrames} - 1,
                          int64_t{ClipStream::kBlockFrames}, p.whole->Samples() - 1})
            for (int c = 0; c < p.whole->Channels(); ++c)
                EXPECT_EQ(p.streamed->Sample(f, c), p.whole->Sample(f, c));
        auto decoded = p.streamed->DecodeWhole();
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Samples(), p.whole->Samples());
    }
}

TEST(StreamedClip, WhatCannotStreamIsDecodedWhole) {
    // A WAV, and bytes that are no stream at all.
    auto wav = audiotest::MakeWav(audiotest::WavSpec{}, std::vector<double>(4800, 0.25));
    // The same call takes a WAV, but the clip it returns is an ordinary decoded one. Bytes it
    // can't read at all give null.
    auto clip = AudioClip::StreamFromMemory(wav, "effect.wav");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->streamed());
    EXPECT_EQ(clip->Samples(), 4800);
    EXPECT_FALSE(AudioClip::StreamFromMemory(std::vector<uint8_t>(100, 7), "junk.ogg"));
}

// The reader against the whole decode, read in the orders a voice reads: straight through in
// buffers that do not line up with the blocks, backwards across block edges, and jumps that
// throw every block out.
TEST(StreamedClip, ReaderFramesEqualTheWholeDecode) {
    for (const char* fixture : kFixtures) {
        SCOPED_TRACE(fixture);
        Pair p = Load(fixture);
        ASSERT_TRUE(p.whole && p.streamed);
        auto stream = p.streamed->OpenStream();
        ASSERT_TRUE(stream);
        const int ch = p.whole->Channels();
        const int64_t len = p.whole->Samples();
        // Reads count frames from first and compares them with the reference. It returns at the
        // first difference, so one bad read gives one failure and not thousands.
        auto check = [&](int64_t first, int count) {
            std::vector<float> got(static_cast<size_t>(count) * ch);
            stream->Read(first, count, got.data());
            // The samples are interleaved, so a frame index is multiplied by the channel count.
            // Below, dividing by it turns a sample index back into a frame.
            const float* want = p.whole->Data() + first * ch;
            for (size_t i = 0; i < got.size(); ++i)
                if (got[i] != want[i]) {
                    ADD_FAILURE() << "frame " << first + static_cast<int64_t>(i) / ch << " differs";
                    return;
                }
        };
        // The last read is cut to what is left: 2500 frames would be read as 1000, 1000 and 500.
        for (int64_t f = 0; f < len; f += 1000) check(f, static_cast<int>(std::min<int64_t>(1000, len - f)));
        const int64_t B = ClipStream::kBlockFrames;
        // Starts at the last block edge that still has a frame behind it: with 10 frames and
        // blocks of 4, 9 / 4 * 4 = 8, then 4. Each read takes three frames on either side of the
        // edge, so the last block must hold at least three or the reference would be read past its
        // end.
        for (int64_t edge = (len - 1) / B * B; edge > 0; edge -= B) check(edge - 3, 6);
        // Single frames far apart, each likely to need a block that is not held. The last one
        // needs a clip of at least 700 frames.
        for (int64_t f : {len - 1, int64_t{0}, len / 2, int64_t{5}, len - 700}) check(f, 1);
    }
}

// Playing straight through, every block is decoded ahead by the buffer before the one that
// needs it, and the decoder never has to seek.
TEST(StreamedClip, PlayingStraightThroughDecodesAhead) {
    Pair p = Load("song_stereo_48k.ogg");
    ASSERT_TRUE(p.streamed);
    auto stream = p.streamed->OpenStream();
    ASSERT_TRUE(stream);
    const int64_t len = p.streamed->Samples();
    // Room for 1024 stereo frames, so the fixture must not have more than two channels.
    std::vector<float> buffer(1024 * 2);
    // Gets the first block ready before the loop; without it the first Read would have to decode
    // for itself.
    stream->Prefetch(0, false);
    for (int64_t f = 0; f < len; f += 1024) {
        // Read may decode a block it lacks, which raises this count. An unchanged count shows that
        // Prefetch had already done the work.
        const int64_t before = stream->BlocksDecoded();
        stream->Read(f, static_cast<int>(std::min<int64_t>(1024, len - f)), buffer.data());
        EXPECT_EQ(stream->BlocksDecoded(), before) << "frame " << f << " waited for its block";
        // The position is held at the end of the clip when the last buffer runs over it.
        stream->Prefetch(std::min(f + 1024, len), false);
    }
    EXPECT_EQ(stream->Seeks(), 0);
    // The length divided by the block size, rounded up: 10 frames in blocks of 4 give 13 / 4 = 3.
    // Matching it exactly means that no block was decoded twice.
    EXPECT_EQ(stream->BlocksDecoded(), (len + ClipStream::kBlockFrames - 1) / ClipStream::kBlockFrames);
}

// One play of a voice, done the same way on both rigs.
using Script = std::function<void(Rig& rig, AudioVoice& voice, const AudioClip& clip)>;

// A script runs once on each rig, so it must depend on nothing but its arguments. Otherwise the
// two outputs could differ for reasons that have nothing to do with streaming.
struct PlayCase {
    const char* name;
    const char* fixture;
    // Counted from output frame 0, so it includes whatever the script renders itself.
    int64_t renderFrames;  // how much output to compare
    Script script;
};

// Renders whole buffers until at least this many more frames are out. With buffers of 1024, asking
// for 3000 gives 3072.
void PumpFor(Rig& rig, int64_t frames) {
    const int64_t until = rig.device->RenderedFrames() + frames;
    while (rig.device->RenderedFrames() < until) rig.device->Pump();
}

const PlayCase kPlayCases[] = {
    {"straight through to the end and past it", "song_stereo_48k.ogg", 48000 * 5,
     [](Rig&, AudioVoice& v, const AudioClip&) { v.Play(); }},
    {"seeks forward, back, onto block edges and to the last frames", "song_stereo_48k.ogg", 48000 * 2,
     [](Rig& rig, AudioVoice& v, const AudioClip& clip) {
         v.Play();
         // 5 frames before an edge, the voice crosses it almost at once. 300 frames before the
         // end, the one-shot runs out during the next pump, so the last seek, to frame 7, meets a
         // voice that has stopped.
         for (int64_t to : {int64_t{3 * ClipStream::kBlockFrames - 5}, int64_t{100}, clip.Samples() / 2,
                            int64_t{ClipStream::kBlockFrames}, clip.Samples() - 300, int64_t{7}}) {
             PumpFor(rig, 3000);
             v.SetTimeSamples(to);
             rig.system->Update();
         }
     }},
    {"a loop over the end, many times", "song_mono_44k.ogg", 48000 * 8,
     [](Rig&, AudioVoice& v, const AudioClip&) {
         v.SetLoop(true);
         v.Play();
     }},
    {"a loop started near the end, at a pitch", "song_stereo_48k.ogg", 48000 * 3,
     [](Rig&, AudioVoice& v, const AudioClip& clip) {
         v.SetLoop(true);
         // An uneven pitch puts most output frames between two clip frames, so the mixer has to
         // interpolate across block edges and across the loop point as well.
         v.SetPitch(1.37f);
         // At this pitch 5000 clip frames last about 3650 output frames, so the first wrap comes
         // in the fourth buffer of the play.
         v.SetTimeSamples(clip.Samples() - 5000);
         v.Play();
     }},
    {"pauses and unpauses across block edges", "song_stereo_48k.ogg", 48000 * 3,
     [](Rig& rig, AudioVoice& v, const AudioClip&) {
         v.Play();
         for (int i = 0; i < 5; ++i) {
             // The runs grow from 7000 to 11000 frames, so the pauses fall at different places
             // within a block.
             PumpFor(rig, 7000 + 1000 * i);
             v.Pause();
             PumpFor(rig, 2500);
             v.UnPause();
         }
     }},
    {"a scheduled start, stopped and played again", "song_mono_44k.ogg", 48000 * 3,
     [](Rig& rig, AudioVoice& v, const AudioClip&) {
         // 0.3217 s is frame 15441.6, which is 82 frames into a buffer after rounding, so the
         // voice starts in the middle of one.
         v.PlayScheduled(rig.system->DspTime() + 0.3217);
         PumpFor(rig, 48000);
         v.Stop();
         PumpFor(rig, 1000);
         // Set while the voice is stopped, this is where the next Play begins.
         v.SetTime(0.5);
         v.Play();
     }},
};

TEST(StreamedClip, PlaysTheSameAsTheWholeDecode) {
    for (const PlayCase& pc : kPlayCases) {
        SCOPED_TRACE(pc.name);
        Pair p = Load(pc.fixture);
        ASSERT_TRUE(p.whole && p.streamed);
        // Index 0 holds the output of the whole clip and index 1 that of the streamed one.
        std::vector<float> out[2];
        for (int which = 0; which < 2; ++which) {
            // A new rig for each pass, so both start from the same clock and the same empty
            // capture.
            Rig rig(1024);
            AudioVoice voice = rig.system->CreateVoice();
            const auto& clip = which == 0 ? p.whole : p.streamed;
            voice.SetClip(clip);
            pc.script(rig, voice, *clip);
            rig.system->Update();
            rig.RenderThrough(pc.renderFrames);
            out[which] = rig.device->Captured();
            // RenderThrough stops at the end of a buffer and so overshoots. Cutting both captures
            // to one length makes them comparable sample by sample.
            out[which].resize(static_cast<size_t>(pc.renderFrames) * 2);
        }
        // Two silent outputs would also be equal, so more than an eighth of the samples must be
        // other than 0. For the five-second case that is 60000 of 480000.
        size_t sounding = 0;
        for (float s : out[0]) sounding += s != 0.0f;
        EXPECT_GT(sounding, out[0].size() / 8) << "the case plays too little to show anything";
        // Compared with no tolerance, and left at the first difference so that a failure stays
        // readable.
        for (size_t i = 0; i < out[0].size(); ++i)
            if (out[0][i] != out[1][i]) {
                ADD_FAILURE() << "output frame " << i / 2 << " differs: " << out[0][i] << " vs " << out[1][i];
                break;
            }
    }
}

// Two voices on one streamed clip read it each at their own place.
TEST(StreamedClip, VoicesStreamTheSameClipIndependently) {
    Pair p = Load("song_stereo_48k.ogg");
    ASSERT_TRUE(p.whole && p.streamed);
    std::vector<float> out[2];
    for (int which = 0; which < 2; ++which) {
        Rig rig(1024);
        const auto& clip = which == 0 ? p.whole : p.streamed;
        AudioVoice a = rig.system->CreateVoice(), b = rig.system->CreateVoice();
        a.SetClip(clip);
        b.SetClip(clip);
        // Panned hard apart, the voices have a channel each, so a mix-up between their read
        // positions shows in the output.
        a.SetPan(-1);
        b.SetPan(1);
        // Starting a third of the way in keeps the two voices in different parts of the clip.
        b.SetTimeSamples(clip->Samples() / 3);
        a.Play();
        b.Play();
        rig.RenderThrough(48000 * 2);
        out[which] = rig.device->Captured();
        out[which].resize(48000 * 2 * 2);
    }
    EXPECT_EQ(out[0], out[1]);
}

// A streamed voice on a device whose output nobody keeps reads and decodes nothing, and still
// moves on exactly as a mixed one does.
TEST(StreamedClip, AVoiceNobodyHearsMovesOnAsAMixedOneDoes) {
    const auto bytes = ReadFixture("song_mono_44k.ogg");
    // Plain play, a faster uneven pitch that runs to the end, and a slower one that loops, so the
    // position is tested with fractions and with wraps.
    struct Case {
        float pitch;
        bool loop;
    } cases[] = {{1.0f, false}, {1.3f, false}, {0.7f, true}};
    for (const auto& c : cases) {
        Rig mixed(1024), silent(1024);
        silent.device->SetCapture(false);
        // The rig turned capture on in its constructor, so buffer 0 is already kept. Clearing it
        // is what lets the count at the end be 0.
        silent.device->ClearCapture();
        // Declared after the rigs, so the voices are destroyed before the systems they belong to.
        // Index 0 is the mixed one and index 1 the silent one.
        std::vector<AudioVoice> voices;
        for (Rig* rig : {&mixed, &silent}) {
            auto v = rig->system->CreateVoice();
            auto clip = AudioClip::StreamFromMemory(bytes, "song_mono_44k.ogg");
            ASSERT_TRUE(clip && clip->streamed());
            v.SetClip(clip);
            v.SetPitch(c.pitch);
            v.SetLoop(c.loop);
            v.Play();
            voices.push_back(std::move(v));
        }
        // 400 buffers of 1024 frames are about 8.5 s of output. Comparing after each one names the
        // first buffer in which the two part.
        for (int buffer = 0; buffer < 400; buffer++) {
            mixed.device->Pump();
            silent.device->Pump();
            ASSERT_EQ(voices[0].TimeSamples(), voices[1].TimeSamples()) << c.pitch << " buffer " << buffer;
            ASSERT_EQ(voices[0].IsPlaying(), voices[1].IsPlaying()) << c.pitch << " buffer " << buffer;
        }
        // Proves that the mixed voice was really heard, so the positions were not compared between
        // two silent rigs.
        EXPECT_GT(mixed.FirstSound(), -1);
        EXPECT_EQ(silent.CapturedFrames(), 0);
    }
}

}  // namespace

// A bundle's music read straight from the bundle file (a stored entry) against the same bytes
// held in memory: the same frames wherever a voice reads (seeks, block edges, a loop over the
// end), a compressed entry still read out of the archive, damage refused, and a file replaced
// under a playing clip leaving the clip as it was.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"
#include "engine/bundle/SongBundle.h"
#include "engine/core/Resources.h"
#include "support/FrameRunner.h"
#include "support/TempDataFolder.h"

namespace {

// What a frame does for a load on a worker: the main thread's deferred steps.
void RunDeferredSteps() {
    engine::Resources::RunDeferred();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

using engine::AudioClip;
using engine::ClipStream;

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Fixture(const std::string& name) {
    return ReadFile(std::string(DG_TEST_FIXTURES) + "/audio/" + name);
}

// A bundle as the bundle tool writes it: a text before the music (so the music does not start
// the file), the music stored or deflated.
void WriteBundle(const std::string& path, const std::vector<uint8_t>& music, bool storeMusic) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    const std::string chart = "{ chart }\n" + std::string(3000, 'x');
    zip_source_t* text = zip_source_buffer(z, chart.data(), chart.size(), 0);
    ASSERT_GE(zip_file_add(z, "normal.txt", text, ZIP_FL_ENC_UTF_8), 0);
    zip_source_t* src = zip_source_buffer(z, music.data(), music.size(), 0);
    const zip_int64_t index = zip_file_add(z, "Music.ogg", src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), storeMusic ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                             storeMusic ? 0 : 9);
    ASSERT_EQ(zip_close(z), 0);
}

std::vector<float> ReadFrames(ClipStream& s, int channels, int64_t first, int count) {
    std::vector<float> out(static_cast<size_t>(count) * channels);
    s.Read(first, count, out.data());
    return out;
}

// Reads in the orders a voice reads, through one stream: the start, a block edge, jumps both
// ways, and the last frames with the wrap to the start a looping voice prefetches.
std::vector<std::vector<float>> VoiceReads(const AudioClip& clip) {
    auto s = clip.OpenStream();
    EXPECT_TRUE(s);
    if (!s) return {};
    const int ch = clip.Channels();
    const int64_t len = clip.Samples();
    const int64_t B = ClipStream::kBlockFrames;
    std::vector<std::vector<float>> reads;
    for (int64_t first : {int64_t{0}, B - 300, len / 2 + 7, 3 * B / 2, int64_t{11}}) {
        const int count = static_cast<int>(std::min<int64_t>(2000, len - first));
        reads.push_back(ReadFrames(*s, ch, first, count));
    }
    reads.push_back(ReadFrames(*s, ch, len - 1500, 1500));
    s->Prefetch(len - 10, true);
    reads.push_back(ReadFrames(*s, ch, 0, 1500));
    return reads;
}

class SongBundleStoredMusic : public ::testing::Test {
protected:
    testsupport::TempFolder scratch_{"dg-bundle"};
};

TEST_F(SongBundleStoredMusic, StreamsFromTheFileAsFromMemory) {
    for (const char* fixture : {"song_stereo_48k.ogg", "song_mono_44k.ogg"}) {
        SCOPED_TRACE(fixture);
        const auto bytes = Fixture(fixture);
        const std::string path = scratch_.File("song");
        WriteBundle(path, bytes, true);
        auto bundle = SongBundle::Open(path);
        ASSERT_TRUE(bundle);
        auto fromFile = bundle->LoadAudioClip("music");
        auto inMemory = AudioClip::StreamFromMemory(bytes, "Music.ogg");
        ASSERT_TRUE(fromFile);
        ASSERT_TRUE(inMemory);
        EXPECT_TRUE(fromFile->streamedFromFile());
        EXPECT_EQ(fromFile->Name(), "Music");
        EXPECT_EQ(fromFile->Samples(), inMemory->Samples());
        EXPECT_EQ(fromFile->Channels(), inMemory->Channels());
        EXPECT_EQ(fromFile->Frequency(), inMemory->Frequency());
        EXPECT_EQ(VoiceReads(*fromFile), VoiceReads(*inMemory));
        auto whole = fromFile->DecodeWhole();
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->Samples(), inMemory->Samples());
    }
}

TEST_F(SongBundleStoredMusic, TheAsynchronousLoadStreamsFromTheFile) {
    const std::string path = scratch_.File("song");
    WriteBundle(path, Fixture("song_stereo_48k.ogg"), true);
    auto bundle = SongBundle::Open(path);
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAudioClipAsync("music");
    ASSERT_TRUE(testsupport::RunFramesUntil(RunDeferredSteps, [&] { return load->isDone(); }));
    ASSERT_TRUE(load->result);
    EXPECT_TRUE(load->result->streamedFromFile());
}

TEST_F(SongBundleStoredMusic, ACompressedEntryIsReadOutOfTheArchive) {
    const auto bytes = Fixture("song_stereo_48k.ogg");
    const std::string path = scratch_.File("song");
    WriteBundle(path, bytes, false);
    auto bundle = SongBundle::Open(path);
    ASSERT_TRUE(bundle);
    auto clip = bundle->LoadAudioClip("music");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->streamed());
    EXPECT_FALSE(clip->streamedFromFile());
    EXPECT_EQ(VoiceReads(*clip), VoiceReads(*AudioClip::StreamFromMemory(bytes, "Music.ogg")));
}

// Damage the archive's own reader would refuse: the stream refuses it too, loads answer no
// clip, and nothing crashes.
TEST_F(SongBundleStoredMusic, ADamagedFileGivesNoClip) {
    struct Case {
        const char* what;
        void (*damage)(const std::string& path, size_t musicAt);
    };
    const Case cases[] = {
        {"a byte of the music changed",
         [](const std::string& path, size_t musicAt) {
             auto b = ReadFile(path);
             b[musicAt + 5000] ^= 0x5A;
             WriteFile(path, b);
         }},
        {"the file cut inside the music after the bundle opened",
         [](const std::string& path, size_t musicAt) { std::filesystem::resize_file(path, musicAt + 6000); }},
    };
    const auto bytes = Fixture("song_stereo_48k.ogg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch_.File("song");
        WriteBundle(path, bytes, true);
        const auto file = ReadFile(path);
        const auto at = std::search(file.begin(), file.end(), bytes.begin(), bytes.begin() + 64);
        ASSERT_NE(at, file.end());
        auto bundle = SongBundle::Open(path);
        ASSERT_TRUE(bundle);
        c.damage(path, static_cast<size_t>(at - file.begin()));
        EXPECT_FALSE(bundle->LoadAudioClip("music"));
        auto load = bundle->LoadAudioClipAsync("music");
        ASSERT_TRUE(testsupport::RunFramesUntil(RunDeferredSteps, [&] { return load->isDone(); }));
        EXPECT_FALSE(load->result);
        EXPECT_FALSE(load->error().empty());
    }
}

// A download puts a new bundle in place by renaming it over the old name: a clip already
// loaded, and a bundle already open, go on reading the file they opened.
TEST_F(SongBundleStoredMusic, AClipOutlivesTheFileBeingReplaced) {
    const auto bytes = Fixture("song_stereo_48k.ogg");
    const std::string path = scratch_.File("song");
    WriteBundle(path, bytes, true);
    auto bundle = SongBundle::Open(path);
    ASSERT_TRUE(bundle);
    auto clip = bundle->LoadAudioClip("music");
    ASSERT_TRUE(clip);
    const auto before = VoiceReads(*clip);

    const std::string fresh = scratch_.File("song.download");
    WriteBundle(fresh, Fixture("song_mono_44k.ogg"), true);
    std::filesystem::rename(fresh, path);
    auto afterClip = bundle->LoadAudioClip("music");
    bundle.reset();

    EXPECT_EQ(VoiceReads(*clip), before);
    ASSERT_TRUE(afterClip);
    EXPECT_EQ(VoiceReads(*afterClip), before);
    auto reopened = SongBundle::Open(path);
    ASSERT_TRUE(reopened);
    auto newClip = reopened->LoadAudioClip("music");
    ASSERT_TRUE(newClip);
    EXPECT_EQ(newClip->Channels(), 1);
}

}  // namespace

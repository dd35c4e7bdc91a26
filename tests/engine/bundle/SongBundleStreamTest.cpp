// A shipped song bundle's music: it is streamed, whole-song in length, and its frames are the
// whole decode's wherever a player may put the song (start, block edges, a seek into the
// middle, the end).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"
#include "engine/bundle/SongBundle.h"
#include "engine/core/Resources.h"
#include "support/FrameRunner.h"

namespace {

// What a frame does for a load on a worker: the main thread's deferred steps.
void RunDeferredSteps() {
    engine::Resources::RunDeferred();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

const std::string kBundle = std::string(DG_ASSETS_DIR) + "/StreamingAssets/Songs/demo_song_1";

TEST(SongBundleStream, TheMusicStreamsAsTheWholeDecode) {
    auto bundle = SongBundle::Open(kBundle);
    ASSERT_TRUE(bundle);
    auto clip = bundle->LoadAudioClip("music");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->streamed());
    EXPECT_TRUE(clip->streamedFromFile());  // the bundle tool stores the music
    EXPECT_EQ(clip->Name(), "music");
    auto whole = clip->DecodeWhole();
    ASSERT_TRUE(whole);
    ASSERT_EQ(clip->Samples(), whole->Samples());
    EXPECT_GT(clip->Length(), 60.0);  // a whole song, not a first block

    auto stream = clip->OpenStream();
    ASSERT_TRUE(stream);
    const int ch = clip->Channels();
    const int64_t len = clip->Samples();
    const int64_t B = engine::ClipStream::kBlockFrames;
    for (int64_t first : {int64_t{0}, B - 512, len / 2 - 17, 5 * B + 1, len - 3000}) {
        SCOPED_TRACE(first);
        std::vector<float> got(static_cast<size_t>(3000) * ch);
        stream->Read(first, 3000, got.data());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), whole->Data() + first * ch));
    }
}

TEST(SongBundleStream, TheAsynchronousLoadStreamsToo) {
    auto bundle = SongBundle::Open(kBundle);
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAudioClipAsync("music");
    ASSERT_TRUE(testsupport::RunFramesUntil(RunDeferredSteps, [&] { return load->isDone(); }));
    ASSERT_TRUE(load->result);
    EXPECT_TRUE(load->result->streamed());
}

}  // namespace

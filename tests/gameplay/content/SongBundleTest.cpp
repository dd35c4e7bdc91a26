/*
 * Tests the path a chart and its music take into a bundle and back out. A small chart written as
 * text is thinned and read again with the game's own beatmap reader, so the checks are on what the
 * game would see and not on the thinner's text. The bundle writer is tested with made-up entries,
 * for repeatable output and for refusing a name used twice. Last, each shipped bundle is opened
 * and its clip and charts are compared with the song's description and with one another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "content/BeatmapThinner.h"
#include "content/BundleWriter.h"
#include "content/ChartMaker.h"
#include "content/SongRenderer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/ZipArchive.h"
#include "gameplay/content/ContentFiles.h"
#include "gameplay/music/BeatmapReader.h"

namespace Content {
namespace {

// Decides where the reader files an event: names accepted here go to hitEvents and the rest to
// events. In kChart "checkpoint" becomes the one hit event and "set_color" the one plain event.
bool DriveHitEvent(std::string_view name) { return name == "checkpoint"; }

// A failed read is recorded but does not stop the caller, which goes on with whatever the reader
// had put into the map.
Music::Beatmap Read(const std::string& text) {
    Music::Beatmap map;
    Music::BeatmapReader reader(DriveHitEvent);
    EXPECT_TRUE(reader.Read(text, map)) << reader.GetError();
    return map;
}

// 120 bpm from 1000 ms: a beat is 500 ms, a half beat 250 ms.
const std::string kChart =
    "[General]\nAudio=song.wav\nLeadInTime=2000\n"
    "[Beats]\n1000,120\n"
    "[Notes]\n"
    "1000,point,1,0\n"  // beat 0
    "1250,point,2,0\n"  // half beat, too close to the one before
    "1500,point,0,1\n"  // beat 1
    "1625,point,0,0\n"  // a sixteenth: off the half-beat grid
    "1750,obstacle,2,0\n"
    "2000,line,1,3\n"  // hold line: first node
    "2125,line,1,3\n"  // off grid
    "2250,line,2,3\n"  // half beat
    "2375,line,2,3,end\n"
    "2500,point,0,0\n"
    "2600,obstacle,1,0\n"  // off grid
    "4125,point,2,0\n"     // the last note, off grid: still kept
    "[Events]\n1500,checkpoint\n2000,set_color,neon\n"
    "[Tracks]\nStraight,3\nJump,1\n";

TEST(BeatmapThinnerTest, KeepsTheGridHoldLineEndsTheLastNoteAndEverythingButNotes) {
    std::string error;
    auto thin = BeatmapThinner::Thin(kChart, {0.5, 1.0, 4.0}, &error);
    ASSERT_TRUE(thin) << error;
    Music::Beatmap hard = Read(kChart), normal = Read(*thin);
    std::vector<int32_t> times;
    for (const auto& n : normal.hitObjects) times.push_back(n.Time);
    // Eight of the twelve notes remain. 2375 is beat 2.75, off the half-beat grid, and stays only
    // because it ends the hold line; 4125 is beat 6.25 and stays as the last note.
    EXPECT_EQ(times, (std::vector<int32_t>{1000, 1500, 1750, 2000, 2250, 2375, 2500, 4125}));
    // The hold line still ends.
    const auto* end = normal.FindHitObject(2375);
    // Must stop the test when the note is gone, as the next line dereferences it.
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->HasParameter("end"));
    EXPECT_EQ(normal.leadInTime, hard.leadInTime);
    ASSERT_EQ(normal.beats.size(), 1u);
    EXPECT_EQ(normal.beats[0].BPM, 120);
    ASSERT_EQ(normal.tracks.size(), 2u);
    EXPECT_EQ(normal.tracks[1].Name, "Jump");
    EXPECT_EQ(normal.hitEvents.size(), 1u);
    EXPECT_EQ(normal.events.size(), 1u);

    // Easier rules keep fewer notes, never the off-grid ones.
    auto easy = BeatmapThinner::Thin(kChart, {1.0, 2.0, 8.0});
    // Each of the three numbers is double that of the first call.
    ASSERT_TRUE(easy);
    std::vector<int32_t> easyTimes;
    for (const auto& n : Read(*easy).hitObjects) easyTimes.push_back(n.Time);
    // 1750 and 2250 are beats 1.5 and 2.5 and now fall between whole beats. 1500 goes although it
    // is on beat 1, only one beat after the note at 1000. The hold line's end and the last note
    // stay in spite of the coarser grid.
    EXPECT_EQ(easyTimes, (std::vector<int32_t>{1000, 2000, 2375, 2500, 4125}));
}

TEST(BeatmapThinnerTest, RefusesChartsItCannotRead) {
    // In turn: no tempo to place the notes by, a time that is not a number, a note type with the
    // wrong case, and a negative tempo.
    for (const char* bad :
         {"[Notes]\n0,point,0,0\n", "[Beats]\n0,120\n[Notes]\nx,point,0,0\n",
          "[Beats]\n0,120\n[Notes]\n0,Point,0,0\n", "[Beats]\n0,-5\n[Notes]\n0,point,0,0\n"}) {
        std::string error;
        EXPECT_FALSE(BeatmapThinner::Thin(bad, BeatmapThinner::Easy(), &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(BundleWriterTest, WritesTheSameBytesForTheSameEntriesAndRefusesDuplicates) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("bundle_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<BundleWriter::Entry> entries = {{"music", std::vector<uint8_t>(5000, 7), false},
                                                {"easy", {'a', 'b'}, true}};
    std::string a = (dir / "a").string(), b = (dir / "b").string();
    ASSERT_TRUE(BundleWriter::Write(a, entries));
    ASSERT_TRUE(BundleWriter::Write(b, entries));
    EXPECT_EQ(ContentTest::ReadBytes(a), ContentTest::ReadBytes(b));
    auto zip = engine::ZipArchive::OpenFile(a);
    ASSERT_TRUE(zip);
    // Equal files could still be equally wrong, so an entry is read back and compared with what
    // went in.
    EXPECT_EQ(*zip->Read("music"), entries[0].bytes);

    // Repeats a name with other contents. The write must fail as a whole and leave no file behind,
    // not keep one of the two entries.
    entries.push_back({"easy", {'c'}, true});
    std::string error;
    EXPECT_FALSE(BundleWriter::Write((dir / "c").string(), entries, &error));
    EXPECT_FALSE(std::filesystem::exists(dir / "c"));
    std::filesystem::remove_all(dir);
}

// What the level loader takes from each shipped bundle: "music" as a clip and a beatmap per
// difficulty, by name without regard to case; each harder chart has more notes than the one
// before it, over the same road, events and last note.
TEST(SongBundleTest, ShippedBundlesHoldPlayableMusicAndBeatmaps) {
    for (const std::string& name : ContentTest::ShippedSongs()) {
        SCOPED_TRACE(name);
        auto zip = ContentTest::ShippedBundle(name);
        ASSERT_TRUE(zip);
        EXPECT_TRUE(zip->Contains("MUSIC"));
        auto music = zip->Read("music");
        ASSERT_TRUE(music);
        auto clip = engine::AudioClip::FromMemory(*music, "music");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 2);
        const double length = SongRenderer::LengthSeconds(ContentTest::ShippedSong(name));
        // The length may be off by one sample, about 0.00002 s at 48000 Hz; the tiny extra term
        // absorbs floating-point error.
        EXPECT_NEAR(clip->Length(), length, 1.0 / clip->Frequency() + 1e-9);

        Music::Beatmap hard = Read(*zip->ReadText("Hard"));
        // Note count of the chart before, starting at 0. The comparison relies on ChartMaker::ALL
        // running from the easiest chart to the hardest.
        size_t easier = 0;
        for (auto d : ChartMaker::ALL) {
            SCOPED_TRACE(ChartMaker::Name(d));
            auto text = zip->ReadText(ChartMaker::Name(d));
            ASSERT_TRUE(text);
            Music::Beatmap map = Read(*text);
            ASSERT_FALSE(map.hitObjects.empty());
            EXPECT_GT(map.hitObjects.size(), easier);
            easier = map.hitObjects.size();
            EXPECT_EQ(map.hitObjects.back().Time, hard.hitObjects.back().Time);
            // Note times are in milliseconds and the clip's length in seconds. At least 3 s of
            // music must follow the last note: one at 60000 ms needs a clip of 63 s.
            EXPECT_GE(clip->Length(), map.hitObjects.back().Time / 1000.0 + 3.0);
            // Road and events are compared with the hard chart by count only, not piece by piece.
            EXPECT_EQ(map.tracks.size(), hard.tracks.size());
            EXPECT_EQ(map.hitEvents.size(), hard.hitEvents.size());
            EXPECT_EQ(map.events.size(), hard.events.size());
        }
    }
}

}  // namespace
}  // namespace Content

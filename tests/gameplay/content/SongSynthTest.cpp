/*
 * Follows a song from its JSON description through parsing and rendering to WAV bytes, and then
 * holds the shipped songs against their charts. A small song written in the code serves the
 * repeatability check, while tables of inputs cover the descriptions and chord names that must be
 * refused and the notes that good chord names give. The last test ties the two halves of a shipped
 * level together: it renders the kick alone, KickOnsets turns that audio into times, and those
 * times are compared with a grid worked out from the chart's tempo points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/ChordSymbol.h"
#include "content/SongDescription.h"
#include "content/SongRenderer.h"
#include "content/WavWriter.h"
#include "gameplay/content/ContentFiles.h"
#include "gameplay/music/BeatmapReader.h"

namespace Content {
namespace {

// Tempo points are pairs of milliseconds and BPM. At 120 BPM a beat lasts 500 ms, so the 2000 ms
// between the two points hold exactly one bar of four beats, and the second bar plays at 90. Each
// pattern has 16 steps; the lead's are separated by spaces because a step such as -1 takes two
// characters.
const char* kSmallSong = R"({
  "name": "small", "seed": 5, "tempo": [[100, 120], [2100, 90]], "key": "D", "scale": "minor",
  "tail": 0.5,
  "drums": {"main": {"kick": "x...x...x...x...", "clap": "....x.......x...", "hat": "..x...x...x...x."}},
  "bass": {"b": ".rro.rro.rro.r5o"}, "arp": {"a": "0123432101234321"},
  "lead": {"l": "0 - 2 . 4 - 7 . 6 - 4 . 2 - -1 ."},
  "sections": [{"bars": 2, "chords": ["Dm", "Bb F/A"], "drums": "main", "bass": "b", "pad": true,
                "arp": "a", "lead": "l", "crash": true, "filter": [0.4, 1.0]}]
})";

TEST(SongSynthTest, TheSameDescriptionRendersTheSameBytes) {
    auto song = SongDescription::Parse(kSmallSong);
    ASSERT_TRUE(song);
    // Each encoding gets a render of its own, so state left over from the first render or an
    // unseeded random source would show as a difference.
    auto a = WavWriter::Encode(SongRenderer::Render(*song));
    auto b = WavWriter::Encode(SongRenderer::Render(*song));
    // A canonical PCM WAV header takes 44 bytes, so a larger result holds samples too.
    ASSERT_GT(a.size(), 44u);
    EXPECT_EQ(a, b);
    // Not silence: the mix is brought to a peak of -1 dBFS.
    auto bus = SongRenderer::Render(*song);
    float peak = 0;
    for (float x : bus.Interleaved()) peak = std::max(peak, std::fabs(x));
    // -1 dBFS is 10^(-1/20), about 0.891 of full scale.
    EXPECT_NEAR(peak, 0.891f, 0.01f);
}

TEST(SongSynthTest, RefusesBadDescriptionsWithTheReason) {
    // The reason is a fragment that the error must contain, not the whole message. The cowbell and
    // the bad lead step sit in patterns that no section plays, so patterns have to be checked
    // where they are defined.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"name": "x", "sections": [{"bars": 1, "chords": ["C"]}]})", "tempo"},
        {R"({"name": "x", "tempo": [[0, 0]], "sections": [{"bars": 1, "chords": ["C"]}]})", "tempo"},
        {R"({"name": "x", "tempo": [[500, 120], [100, 120]], "sections": [{"bars": 1, "chords": ["C"]}]})",
         "rise"},
        {R"({"name": "x", "tempo": [[0, 120]], "sections": [{"bars": 1, "chords": ["Hm"]}]})", "chord"},
        {R"({"name": "x", "tempo": [[0, 120]], "sections": [{"bars": 1, "chords": ["C"], "bass": "nope"}]})",
         "no bass pattern"},
        {R"({"name": "x", "tempo": [[0, 120]], "drums": {"d": {"kick": "x...x...x...x.."}},
             "sections": [{"bars": 1, "chords": ["C"], "drums": "d"}]})",
         "16 steps"},
        {R"({"name": "x", "tempo": [[0, 120]], "drums": {"d": {"cowbell": "x...x...x...x..."}},
             "sections": [{"bars": 1, "chords": ["C"]}]})",
         "unknown instrument"},
        {R"({"name": "x", "tempo": [[0, 120]], "lead": {"l": "0 - 2 . 4 - 7 . 6 - 4 . 2 - q ."},
             "sections": [{"bars": 1, "chords": ["C"]}]})",
         "bad step"},
        {R"({"name": "x", "tempo": [[0, 120]], "sections": []})", "sections"},
        {R"({"name": "x", "tempo": [[0.5, 120]], "sections": [{"bars": 1, "chords": ["C"]}]})", "whole"},
        {R"({"name": "x", "tempo": [[0, 120]], "sections": [{"bars": 1, "chords": ["C"], "road": []}]})",
         "road"},
        {R"({"name": "x", "tempo": [[0, 120]], "sections": [{"bars": 1, "chords": ["C"], "road": [""]}]})",
         "road"},
        {R"({"name": "x", "tempo": [[0, 120]], "sections": [{"bars": 1, "chords": ["C"], "color": 3}]})",
         "color"},
        {"not json", "parse"},
    };
    for (const Case& c : cases) {
        // A new string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(SongDescription::Parse(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(SongSynthTest, ChordNamesGiveTheirNotes) {
    // Root and bass are semitones above C, and intervals are semitones above the root: Am is 9
    // with {0, 3, 7}, which gives A, C and E. Without a slash the bass equals the root; C/E keeps
    // root 0 and moves the bass to 4.
    struct Case {
        const char* name;
        int root, bass;
        std::vector<int> intervals;
    } cases[] = {
        {"Am", 9, 9, {0, 3, 7}},           {"C/E", 0, 4, {0, 4, 7}},   {"F#m7", 6, 6, {0, 3, 7, 10}},
        {"Bbmaj7", 10, 10, {0, 4, 7, 11}}, {"Esus4", 4, 4, {0, 5, 7}}, {"G", 7, 7, {0, 4, 7}},
    };
    for (const Case& c : cases) {
        auto chord = ChordSymbol::Parse(c.name);
        ASSERT_TRUE(chord) << c.name;
        EXPECT_EQ(chord->root, c.root) << c.name;
        EXPECT_EQ(chord->bass, c.bass) << c.name;
        EXPECT_EQ(chord->intervals, c.intervals) << c.name;
    }
    for (const char* bad : {"", "H", "Cx", "C/", "C/H", "c"}) EXPECT_FALSE(ChordSymbol::Parse(bad)) << bad;
}

// Kick onsets: the first sample of a loud block that follows quieter ones.
std::vector<double> KickOnsets(const AudioBus& bus) {
    // The division drops the remainder: 44100 Hz gives 44 frames, slightly under 1 ms. Times are
    // therefore worked out from frame numbers, not by counting blocks as milliseconds.
    const size_t block = static_cast<size_t>(bus.SampleRate() / 1000);  // 1 ms
    std::vector<float> peaks;
    for (size_t f = 0; f + block <= bus.Frames(); f += block) {
        float p = 0;
        for (size_t i = f; i < f + block; i++) p = std::max(p, std::fabs(bus.L(i)));
        peaks.push_back(p);
    }
    std::vector<double> onsets;
    // Starts at 6 because each block is compared with the six before it; a hit within those first
    // blocks is not reported.
    for (size_t b = 6; b < peaks.size(); b++) {
        float before =
            *std::max_element(peaks.begin() + static_cast<long>(b) - 6, peaks.begin() + static_cast<long>(b));
        // A block of 0.3 counts after a maximum of 0.05, but not after 0.1, as it must be over
        // four times louder. After silence only the 0.2 floor decides.
        if (peaks[b] > 0.2f && peaks[b] > 4 * before) {
            // Narrows the onset from the block to a frame. The search ends inside this block,
            // whose peak is above 0.2.
            size_t f = b * block;
            while (std::fabs(bus.L(f)) < 0.05f) f++;
            onsets.push_back(static_cast<double>(f) / bus.SampleRate());
            // With the loop's own step the search resumes 21 blocks later, so the body of one kick
            // is not reported again.
            b += 20;
        }
    }
    return onsets;
}

// The shipped songs keep time with their charts: same tempo points, kicks on the chart's
// grid, and music until well after the last note.
TEST(SongSynthTest, ShippedSongsPlayOnTheirChartsTempoGrid) {
    for (const std::string& name : ContentTest::ShippedSongs()) {
        SCOPED_TRACE(name);
        auto song = std::optional(ContentTest::ShippedSong(name));
        auto zip = ContentTest::ShippedBundle(name);
        ASSERT_TRUE(zip);
        Music::Beatmap map = ContentTest::ReadChart(zip->ReadText("hard").value_or(""));
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(song->tempo.size(), map.beats.size());
        for (size_t i = 0; i < map.beats.size(); i++) {
            EXPECT_EQ(song->tempo[i].first, map.beats[i].Time);
            EXPECT_EQ(song->tempo[i].second, map.beats[i].BPM);
        }
        int32_t lastNote = 0;
        for (const auto& n : map.hitObjects) lastNote = std::max(lastNote, n.Time);
        EXPECT_GE(SongRenderer::LengthSeconds(*song), lastNote / 1000.0 + 3.0);

        // The chart's grid of sixteenth notes, laid from its tempo points alone.
        std::vector<double> grid, bars;
        for (size_t i = 0; i < map.beats.size(); i++) {
            double start = map.beats[i].Time / 1000.0, step = 60.0 / map.beats[i].BPM;
            double end = i + 1 < map.beats.size() ? map.beats[i + 1].Time / 1000.0 : lastNote / 1000.0 + 10;
            // At 120 BPM step is 0.5 s, so grid lines lie 0.125 s apart and every sixteenth one
            // opens a bar, 2 s apart. Counting restarts at each tempo point. The 1e-9 keeps
            // rounding from adding a line at the end that the next point adds itself.
            for (int k = 0; start + k * step / 4 < end - 1e-9; k++) {
                grid.push_back(start + k * step / 4);
                if (k % 16 == 0) bars.push_back(start + k * step / 4);
            }
        }
        SongRenderer::Options kickOnly;
        kickOnly.solo = "kick";
        auto onsets = KickOnsets(SongRenderer::Render(*song, kickOnly));
        ASSERT_GT(onsets.size(), bars.size());
        size_t onDownbeat = 0;
        for (double t : onsets) {
            // The nearest line is either the first at or after t or the one before it; both ends
            // of the grid are guarded.
            auto it = std::lower_bound(grid.begin(), grid.end(), t);
            double d = 1e9;
            if (it != grid.end()) d = *it - t;
            if (it != grid.begin()) d = std::min(std::fabs(d), t - *(it - 1));
            EXPECT_LT(std::fabs(d), 0.003) << "kick at " << t << " s is off the grid";
            // Searching from 3 ms early finds a bar line just before the kick: for a kick at 2.001
            // s and a bar at 2.000 s, a search from t itself would return the following bar.
            auto b = std::lower_bound(bars.begin(), bars.end(), t - 0.003);
            if (b != bars.end() && std::fabs(*b - t) < 0.003) onDownbeat++;
        }
        // Most bars open with a kick: the music's bars are the chart's bars.
        EXPECT_GT(onDownbeat, bars.size() * 3 / 4);
    }
}

}  // namespace
}  // namespace Content

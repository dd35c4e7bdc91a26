/*
 * Checks the charts of the shipped songs, and charts made here from small songs, against the rules
 * of play and against the music. A song description becomes a score of timed events, ChartMaker
 * turns score and road table into chart text, and ReadChart parses that text into the beatmap that
 * is examined. ExpectPlayable holds the rules shared by shipped and freshly made charts. Other
 * tests compare targets with the score's onsets and rendered sound, and roads, checkpoints and
 * colours with the song's sections. The last ones cover repeatability, heard onsets, the first
 * obstacle and refused input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/ChartMaker.h"
#include "content/SongRenderer.h"
#include "content/SongScore.h"
#include "engine/audio/AudioClip.h"
#include "gameplay/content/ContentFiles.h"

namespace Content {
namespace {

using Music::HitType;
using Part = SongScore::Part;

// Score and chart times are rounded separately, so they may differ slightly. For a target at 1000
// ms, onsets from 998 to 1002 are accepted, both ends included.
constexpr int32_t kOnsetToleranceMs = 2;  // charts hold whole milliseconds

// Risers are left out of the onsets, so a target that stands on nothing but a riser counts as
// having no note.
bool Charted(Part p) { return p != Part::Riser; }

// Rounds to the nearest millisecond, halves away from zero: 0.0625 s gives 63, where a plain cast
// would give 62.
int32_t Ms(double seconds) { return static_cast<int32_t>(std::lround(seconds * 1000)); }

// The playing rules every chart keeps, checked on what the game reads.
void ExpectPlayable(const Music::Beatmap& map, double musicSeconds, const RoadCatalogue& roads) {
    // An ASSERT in a helper ends only the helper, and the calling test goes on. This one also
    // guards the back() call further down.
    ASSERT_FALSE(map.hitObjects.empty());
    ASSERT_FALSE(map.beats.empty());
    // A line is entered at its first node and erased at its "end", so a later line may use the
    // same index again.
    std::map<int32_t, int32_t> openLines;  // index -> start time
    std::set<std::pair<int32_t, int>> taken;
    // These point into map.hitObjects, which is const here and outlives them. They keep its time
    // order, which the searches below rely on.
    std::vector<const Music::HitObject*> notes, obstacles;
    int32_t last = INT32_MIN;
    for (const auto& n : map.hitObjects) {
        SCOPED_TRACE(std::to_string(n.Time) + " ms");
        // Equal times are allowed, since twins share one. Starting from INT32_MIN lets the first
        // note have any time.
        EXPECT_GE(n.Time, last) << "notes out of time order";
        last = n.Time;
        // Lane is a float, so it is checked to be a whole number before the cast to int below uses
        // it as a key.
        EXPECT_EQ(n.Lane, std::floor(n.Lane));
        EXPECT_GE(n.Lane, 0);
        EXPECT_LT(n.Lane, ChartMaker::NUM_LANES);
        // insert reports false when the same time and lane are already there. Obstacles go into
        // the same set, so one may not share a place with a note either.
        EXPECT_TRUE(taken.insert({n.Time, static_cast<int>(n.Lane)}).second) << "two targets in one place";
        (n.Type == HitType::obstacle ? obstacles : notes).push_back(&n);
        if (n.Type == HitType::line) {
            if (!openLines.count(n.Index)) {
                openLines[n.Index] = n.Time;
            } else {
                EXPECT_TRUE(n.HasParameter("end")) << "a hold line of more than two nodes";
            }
            if (n.HasParameter("end")) openLines.erase(n.Index);
        } else if (n.Type == HitType::point) {
            // Notes come in time order, so while a line is open a point can only share its start
            // time. With a line open from 1000 ms, a point at 1000 passes as a twin and one at
            // 1500 fails.
            for (const auto& [index, start] : openLines) EXPECT_LE(n.Time, start) << "a note on a hold line";
        }
    }
    EXPECT_TRUE(openLines.empty()) << "a hold line without \"end\"";
    // At least three seconds of music must follow the last object: one at 6000 ms needs a song of
    // 9 s or more.
    EXPECT_LE(map.hitObjects.back().Time / 1000.0 + 3.0, musicSeconds) << "the map must end before the music";

    // Notes at one time (twins) leave the car the choice; elsewhere quick notes move one lane.
    auto single = [&](size_t i) {
        // Comparing with the direct neighbours is enough because the notes are sorted. The index
        // tests come first, so neither end of the list is overrun.
        return (i == 0 || notes[i - 1]->Time != notes[i]->Time) &&
               (i + 1 == notes.size() || notes[i + 1]->Time != notes[i]->Time);
    };
    for (size_t i = 1; i < notes.size(); i++) {
        // Twins are skipped on either side of the gap, because the lane the car takes there is not
        // known.
        if (single(i) && single(i - 1) && notes[i]->Time - notes[i - 1]->Time < ChartMaker::LANE_STEP_MS) {
            EXPECT_LE(std::fabs(notes[i]->Lane - notes[i - 1]->Lane), 1) << notes[i]->Time << " ms";
        }
    }

    // An obstacle stands clear of the notes and outside the car's way between its neighbours.
    for (const auto* o : obstacles) {
        SCOPED_TRACE("obstacle at " + std::to_string(o->Time) + " ms");
        // Finds the first note at or after the obstacle, so next - 1 is the last one before it.
        // Either may not exist, at the start or end of the chart.
        auto next = std::lower_bound(notes.begin(), notes.end(), o->Time,
                                     [](const Music::HitObject* n, int32_t t) { return n->Time < t; });
        // The notes at the time just before and just after it (two where there are twins).
        std::vector<float> before, after;
        for (auto it = next; it != notes.end() && (*it)->Time == (*next)->Time; ++it)
            after.push_back((*it)->Lane);
        // Walks back over the notes that share the previous note's time. If next is begin(), the
        // loop stops before next - 1 is touched.
        for (auto it = next; it != notes.begin() && (*(it - 1))->Time == (*(next - 1))->Time; --it)
            before.push_back((*(it - 1))->Lane);
        if (next != notes.end()) {
            EXPECT_GE((*next)->Time - o->Time, 250) << "a note on an obstacle";
        }
        if (next != notes.begin()) {
            EXPECT_GE(o->Time - (*(next - 1))->Time, 250) << "a note on an obstacle";
        }
        // One passable pair is enough, since the player picks a lane at twins. With lane 0 before
        // and 2 after, an obstacle in lane 1 blocks the way. With 0 and 2 before and 2 after, the
        // pair 2 and 2 leaves lane 1 outside, so it is clear.
        bool clear = before.empty() || after.empty();
        for (float a : before)
            for (float b : after) clear |= o->Lane < std::min(a, b) || o->Lane > std::max(a, b);
        EXPECT_TRUE(clear) << "the car must cross the obstacle's lane";
    }

    ASSERT_FALSE(map.tracks.empty());
    for (const auto& run : map.tracks) {
        EXPECT_TRUE(roads.Has(run.Name)) << run.Name;
        EXPECT_GE(run.Count, 1);
    }
}

TEST(ChartMakerTest, ShippedChartsArePlayable) {
    const RoadCatalogue roads = ContentTest::ShippedRoads();
    for (const std::string& name : ContentTest::ShippedSongs()) {
        SCOPED_TRACE(name);
        auto zip = ContentTest::ShippedBundle(name);
        ASSERT_TRUE(zip);
        auto clip =
            engine::AudioClip::FromMemory(zip->Read("music").value_or(std::vector<uint8_t>{}), "music");
        ASSERT_TRUE(clip);
        // Starts at 0, so even the first difficulty needs a target. The comparison is strict and
        // relies on ALL running from the easiest chart to the hardest.
        size_t easier = 0;
        for (auto d : ChartMaker::ALL) {
            SCOPED_TRACE(ChartMaker::Name(d));
            auto map = ContentTest::ReadChart(zip->ReadText(ChartMaker::Name(d)).value_or(""));
            ExpectPlayable(map, clip->Length(), roads);
            size_t targets = 0, holds = 0, obstacles = 0;
            for (const auto& n : map.hitObjects) {
                // Both nodes of a hold line count as targets, while holds counts just its end
                // node. One hold therefore adds two here and one below.
                targets += n.Type != HitType::obstacle;
                holds += n.Type == HitType::line && n.HasParameter("end");
                obstacles += n.Type == HitType::obstacle;
            }
            EXPECT_GT(targets, easier) << "a harder chart must have more targets";
            easier = targets;
            EXPECT_GT(holds, 0u);
            EXPECT_GT(obstacles, 0u);
        }
    }
}

// Every target stands on a note of the music: points and the starts of hold lines on onsets
// of the song's score, the ends of hold lines where their held note ends. And the music
// sounds there: where the score has a kick or a snare, its part alone rises at that moment.
TEST(ChartMakerTest, ShippedChartsStandOnTheSongsNotes) {
    for (const std::string& name : ContentTest::ShippedSongs()) {
        SCOPED_TRACE(name);
        const SongDescription song = ContentTest::ShippedSong(name);
        const SongScore score = SongScore::Make(song);
        const TempoMap tempo = song.Tempo();
        // A multimap, because several parts can sound in the same millisecond. The values point
        // into score.events, so the score must stay unchanged while they are used.
        std::multimap<int32_t, const SongScore::Event*> onsets;
        for (const auto& e : score.events)
            if (Charted(e.part)) onsets.emplace(Ms(e.time), &e);
        auto near = [&](int32_t t) {
            return std::make_pair(onsets.lower_bound(t - kOnsetToleranceMs),
                                  onsets.upper_bound(t + kOnsetToleranceMs));
        };
        std::map<Part, AudioBus> solo;
        // Each part is rendered alone once per song, ahead of the loop over difficulties, and all
        // its charts are checked against the same two buses.
        for (Part p : {Part::Kick, Part::Snare}) {
            SongRenderer::Options options;
            options.solo = std::string(SongScore::Name(p));
            solo.emplace(p, SongRenderer::Render(song, options));
        }
        // Compares the loudness of the 8 ms from the given time with the 8 ms before it, on the
        // left channel. The later stretch must be more than 1.2 times as loud, so silence on both
        // sides fails.
        auto rises = [](const AudioBus& bus, int32_t ms) {
            auto rms = [&](double from, double to) {
                double sum = 0;
                // For a time under 8 ms the earlier stretch would begin before the song, and a
                // negative frame number does not fit size_t. At 0 ms the stretch is empty, its
                // level is 0, and any sound counts as a rise.
                size_t a = static_cast<size_t>(std::max(0.0, from) * bus.SampleRate());
                size_t b = std::min(bus.Frames(), static_cast<size_t>(to * bus.SampleRate()));
                for (size_t f = a; f < b; f++) sum += bus.L(f) * bus.L(f);
                // The lower bound of 1 avoids dividing by zero when the stretch holds no frames.
                return std::sqrt(sum / std::max<size_t>(1, b - a));
            };
            double t = ms / 1000.0;
            return rms(t, t + 0.008) > 1.2 * rms(t - 0.008, t);
        };

        auto zip = ContentTest::ShippedBundle(name);
        ASSERT_TRUE(zip);
        for (auto d : ChartMaker::ALL) {
            SCOPED_TRACE(ChartMaker::Name(d));
            auto map = ContentTest::ReadChart(zip->ReadText(ChartMaker::Name(d)).value_or(""));
            std::map<int32_t, int32_t> openLines;  // index -> start
            for (const auto& n : map.hitObjects) {
                if (n.Type == HitType::obstacle) continue;
                // The first node with an index opens the line, so a node whose index is already
                // open is its end.
                const bool end = n.Type == HitType::line && openLines.count(n.Index);
                if (end) {
                    // The end of a note held from the line's start.
                    bool found = false;
                    // Looks up the notes around the line's start, not its end. Several may begin
                    // there, and one lead or bass note with the right length is enough.
                    for (auto [it, stop] = near(openLines[n.Index]); it != stop; ++it) {
                        const auto* e = it->second;
                        found |=
                            (e->part == Part::Lead || e->part == Part::Bass) &&
                            std::abs(Ms(tempo.SecondsAt(e->beat + e->beats)) - n.Time) <= kOnsetToleranceMs;
                    }
                    EXPECT_TRUE(found) << "hold line ending at " << n.Time << " ms ends no held note";
                    openLines.erase(n.Index);
                    // An end node need not fall on an onset, so it skips the check below. A start
                    // node goes on to it.
                    continue;
                }
                if (n.Type == HitType::line) openLines[n.Index] = n.Time;
                auto [it, stop] = near(n.Time);
                EXPECT_NE(it, stop) << "no note of the song at " << n.Time << " ms";
                for (; it != stop; ++it) {
                    const auto* e = it->second;
                    // Only kicks and snares were rendered alone, so other parts are not listened
                    // to. Events with token 'g' still count as onsets but are excused from the
                    // loudness test.
                    if (solo.count(e->part) && e->token != 'g') {
                        EXPECT_TRUE(rises(solo.at(e->part), Ms(e->time)))
                            << SongScore::Name(e->part) << " does not sound at " << n.Time << " ms";
                    }
                }
            }
        }
    }
}

// The road lays each section's own pieces while the section plays, keeping within half a
// piece of the music; checkpoints and colour moods change where the sections do.
TEST(ChartMakerTest, RoadAndEventsFollowTheSections) {
    const RoadCatalogue roads = ContentTest::ShippedRoads();
    for (const std::string& name : ContentTest::ShippedSongs()) {
        SCOPED_TRACE(name);
        const SongDescription song = ContentTest::ShippedSong(name);
        const SongScore score = SongScore::Make(song);
        auto zip = ContentTest::ShippedBundle(name);
        ASSERT_TRUE(zip);
        auto map = ContentTest::ReadChart(zip->ReadText("normal").value_or(""));
        // Unrolls the runs into single pieces with their start times. A run of two 2000 ms pieces
        // from 0 gives entries at 0 and 2000.
        std::vector<std::pair<int64_t, std::string>> pieces;  // start ms, name
        int64_t at = 0;
        for (const auto& run : map.tracks)
            for (int i = 0; i < run.Count; i++) {
                pieces.emplace_back(at, run.Name);
                at += roads.PieceMs(run.Name);
            }
        EXPECT_EQ(map.tracks.back().Name, ChartMaker::END_PIECE);

        // Begins empty, so a first section without a colour expects no event.
        std::string color;
        size_t checkpoints = 0;
        for (size_t i = 0; i < song.sections.size(); i++) {
            const auto& section = song.sections[i];
            SCOPED_TRACE(section.name);
            const int32_t start = Ms(song.Tempo().SecondsAt(score.sectionStartBeats[i]));
            // The section's first piece starts within half a piece of it, and every piece laid
            // well inside it is one of its own.
            const int32_t next = i + 1 < song.sections.size()
                                     ? Ms(song.Tempo().SecondsAt(score.sectionStartBeats[i + 1]))
                                     : Ms(song.Tempo().SecondsAt(score.endBeat));
            // Any piece with the section's first road name will do, if it starts at most 1500 ms
            // before or after the section.
            EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const auto& p) {
                return p.second == section.road.front() && std::abs(p.first - start) <= 1500;
            }));
            for (const auto& [at, piece] : pieces) {
                // Judged by the middle of the piece, with 1500 ms left out at each edge. In a
                // section from 10000 to 20000, a 2000 ms piece laid at 10000 has its middle at
                // 11000 and is skipped, while one at 12000 is checked.
                int64_t middle = at + roads.PieceMs(piece) / 2;
                if (middle > start + 1500 && middle < next - 1500) {
                    EXPECT_NE(std::find(section.road.begin(), section.road.end(), piece), section.road.end())
                        << piece << " at " << at << " ms";
                }
            }

            // The first section has no checkpoint, so section i is matched with hitEvents[i - 1].
            // The ASSERT keeps that index in range.
            if (i > 0) {
                ASSERT_LT(checkpoints, map.hitEvents.size());
                EXPECT_EQ(map.hitEvents[checkpoints].Name, "checkpoint");
                EXPECT_EQ(map.hitEvents[checkpoints++].Time, start);
            }
            // An event is due only when the colour changes. For the colours none, dusk, dusk,
            // none, that is set_color at the second section, nothing at the third and reset_color
            // at the fourth.
            if (section.color != color) {
                auto event = std::find_if(map.events.begin(), map.events.end(),
                                          [&](const auto& e) { return e.Time == start; });
                ASSERT_NE(event, map.events.end());
                EXPECT_EQ(event->Name, section.color.empty() ? "reset_color" : "set_color");
                EXPECT_EQ(event->Parameters.value_or(""), section.color);
                color = section.color;
            }
        }
        // Catches surplus entries: there must be exactly one checkpoint fewer than there are
        // sections.
        EXPECT_EQ(checkpoints, map.hitEvents.size());
    }
}

// At 120 bpm a bar lasts 2000 ms and each of a pattern's 16 steps 125 ms. The lead's opening note
// covers 8 steps, hence 1000 ms. The second section names neither lead nor road.
const char* kSmallSong = R"({
  "name": "small", "seed": 3, "tempo": [[0, 120]], "key": "C", "scale": "major",
  "drums": {"d": {"kick": "x...x...x...x...", "snare": "....x.......x..."}},
  "lead": {"l": "0 - - - - - - - 4 . 5 . 7 . . ."},
  "sections": [{"bars": 2, "chords": ["C", "G"], "drums": "d", "lead": "l", "road": ["CurveLeft"]},
               {"bars": 1, "chords": ["F"], "drums": "d", "color": "dusk"}]
})";

const char* kSmallRoads =
    R"({"segments": [{"name": "Straight", "timeMs": 2000}, {"name": "CurveLeft", "timeMs": 2000}]})";

TEST(ChartMakerTest, ASmallSongGivesTheSameChartEachTimeWithAHoldOnItsLongNote) {
    auto song = SongDescription::Parse(kSmallSong);
    ASSERT_TRUE(song);
    // A section that names no road gets Straight.
    EXPECT_EQ(song->sections[1].road, std::vector<std::string>{"Straight"});
    auto roads = RoadCatalogue::Parse(kSmallRoads);
    ASSERT_TRUE(roads);
    const SongScore score = SongScore::Make(*song);
    for (auto d : ChartMaker::ALL) {
        SCOPED_TRACE(ChartMaker::Name(d));
        std::string error;
        auto a = ChartMaker::Make(*song, score, *roads, d, &error);
        ASSERT_TRUE(a) << error;
        // The score is built afresh for the second chart, so both steps, from song to score and
        // from score to text, must be repeatable.
        EXPECT_EQ(a, ChartMaker::Make(*song, SongScore::Make(*song), *roads, d));
        auto map = ContentTest::ReadChart(*a);
        ExpectPlayable(map, SongRenderer::LengthSeconds(*song), *roads);
        // The lead's first note is held two beats (1000 ms at 120 bpm) in each of its bars.
        for (int32_t start : {0, 2000}) {
            const auto* first = map.FindHitObject(start);
            ASSERT_TRUE(first) << start;
            EXPECT_EQ(first->Type, HitType::line) << start;
            const auto* end = map.FindHitObject(start + 1000);
            ASSERT_TRUE(end) << start;
            EXPECT_EQ(end->Type, HitType::line);
            EXPECT_TRUE(end->HasParameter("end"));
        }
        // The final hit on the bar after the last.
        EXPECT_EQ(map.hitObjects.back().Time, 6000);
        // Each piece lasts as long as a bar, so the two bars of the first section take exactly two
        // CurveLeft pieces. The ASSERT guards the indexing below.
        ASSERT_EQ(map.tracks.size(), 2u);
        EXPECT_EQ(map.tracks[0].Name, "CurveLeft");
        EXPECT_EQ(map.tracks[0].Count, 2);
        EXPECT_EQ(map.tracks[1].Name, "Straight");
    }
}

// The onsets of a score as the detector would hear them, in seconds.
std::vector<double> HeardOnsets(const SongScore& score, int32_t deafFromMs = INT32_MAX,
                                int32_t deafToMs = 0) {
    std::vector<double> heard;
    for (const auto& e : score.events) {
        const int32_t ms = Ms(e.time);
        // Both ends of the deaf span are left out: with 3100 to 3999, an onset at 3500 is dropped
        // and one at 4000 kept. With the defaults everything is heard, as the start lies beyond
        // any song time.
        if (ms < deafFromMs || ms > deafToMs) heard.push_back(e.time);
    }
    // Sorted here, so the list is in time order whatever the order of the score's events.
    std::sort(heard.begin(), heard.end());
    return heard;
}

TEST(ChartMakerTest, ChartsOnlyWhatIsHeard) {
    auto song = SongDescription::Parse(kSmallSong);
    ASSERT_TRUE(song);
    auto roads = RoadCatalogue::Parse(kSmallRoads);
    ASSERT_TRUE(roads);
    const SongScore score = SongScore::Make(*song);
    // Collects the times of all objects, obstacles included, so an obstacle inside the silent span
    // would fail the check too. Twins merge into one entry.
    auto times = [](const std::string& text) {
        std::set<int32_t> t;
        for (const auto& n : ContentTest::ReadChart(text).hitObjects) t.insert(n.Time);
        return t;
    };
    // Nothing is heard from 3100 to 4000 ms, after the second bar's held lead note: its lead
    // notes, kicks and snare there are charted only while they are heard.
    const auto all = HeardOnsets(score), deaf = HeardOnsets(score, 3100, 3999);
    for (auto d : {ChartMaker::Difficulty::Hard, ChartMaker::Difficulty::ExpertPlus}) {
        SCOPED_TRACE(ChartMaker::Name(d));
        auto heard = ChartMaker::Make(*song, score, *roads, d, nullptr, &all);
        auto plain = ChartMaker::Make(*song, score, *roads, d);
        auto partly = ChartMaker::Make(*song, score, *roads, d, nullptr, &deaf);
        ASSERT_TRUE(heard && plain && partly);
        EXPECT_EQ(*heard, *plain) << "every onset heard charts as the score alone";
        const auto full = times(*plain), kept = times(*partly);
        // 3500 ms is step 12 of the second bar, where lead, kick and snare all fall. Its presence
        // in the full chart shows that the partly heard chart really lost something.
        EXPECT_TRUE(full.count(3500));
        for (int32_t t : kept) EXPECT_TRUE(t < 3100 || t >= 4000) << t << " ms is not heard";
        // The onsets on either side of the silence must survive: the held note that starts at 2000
        // and the beat at 4000, just past the end of the span.
        EXPECT_TRUE(kept.count(2000) && kept.count(4000));
    }
}

// Obstacles wait for the car to meet the road, and the first blocks the lane it starts in.
TEST(ChartMakerTest, ObstaclesWaitForTheSafeStartAndTheFirstBlocksTheMiddle) {
    auto song = SongDescription::Parse(R"({
      "name": "long", "seed": 5, "tempo": [[0, 120]], "key": "A",
      "drums": {"d": {"kick": "x...x...x...x...", "snare": "....x.......x..."}},
      "bass": {"b": "r.r.o.r.r.r.o.5."},
      "lead": {"l": "0 . 2 . 4 . 2 . 5 . 4 . 2 . . ."},
      "sections": [{"bars": 4, "chords": ["Am", "F"], "drums": "d", "bass": "b", "road": ["Straight"]},
                   {"bars": 4, "chords": ["C", "G"], "drums": "d", "bass": "b", "lead": "l"},
                   {"bars": 4, "chords": ["Am", "F"], "drums": "d", "bass": "b", "lead": "l"}]})");
    ASSERT_TRUE(song);
    auto roads = RoadCatalogue::Parse(kSmallRoads);
    ASSERT_TRUE(roads);
    const SongScore score = SongScore::Make(*song);
    // Integer division gives the centre lane for an odd number of lanes: three lanes would give
    // lane 1.
    const int middle = ChartMaker::NUM_LANES / 2;
    for (auto d : ChartMaker::ALL) {
        SCOPED_TRACE(ChartMaker::Name(d));
        auto text = ChartMaker::Make(*song, score, *roads, d);
        ASSERT_TRUE(text);
        auto map = ContentTest::ReadChart(*text);
        ExpectPlayable(map, SongRenderer::LengthSeconds(*song), *roads);
        std::vector<const Music::HitObject*> notes;
        const Music::HitObject* first = nullptr;
        for (const auto& n : map.hitObjects) {
            if (n.Type != HitType::obstacle)
                notes.push_back(&n);
            else if (!first)
                first = &n;
        }
        ASSERT_TRUE(first) << "no obstacle in 24 s";
        // Guards the index below. The first obstacle must come both after the set time and after
        // the last of the safe start's targets.
        ASSERT_GE(notes.size(), static_cast<size_t>(ChartMaker::SAFE_START_TARGETS));
        EXPECT_GE(first->Time, ChartMaker::SAFE_START_MS);
        EXPECT_GT(first->Time, notes[ChartMaker::SAFE_START_TARGETS - 1]->Time);
        // In the middle lane, with the notes on either side of it in one outer lane.
        EXPECT_EQ(first->Lane, middle);
        auto after = std::find_if(notes.begin(), notes.end(),
                                  [&](const Music::HitObject* n) { return n->Time > first->Time; });
        // Both bounds are checked because the lines below read *after and the note before it.
        ASSERT_NE(after, notes.end());
        ASSERT_NE(after, notes.begin());
        EXPECT_NE((*after)->Lane, middle);
        // With the same outer lane before and after, the car has no need to move, and the middle
        // obstacle lies outside its way.
        EXPECT_EQ((*after)->Lane, (*(after - 1))->Lane);
    }
}

TEST(ChartMakerTest, RefusesRoadPiecesTheTableLacksAndBadTables) {
    auto song = SongDescription::Parse(kSmallSong);
    ASSERT_TRUE(song);
    std::string error;
    auto noCurve = RoadCatalogue::Parse(R"({"segments": [{"name": "Straight", "timeMs": 2000}]})");
    ASSERT_TRUE(noCurve);
    EXPECT_FALSE(
        ChartMaker::Make(*song, SongScore::Make(*song), *noCurve, ChartMaker::Difficulty::Hard, &error));
    // The message must name the missing piece, not merely exist.
    EXPECT_NE(error.find("CurveLeft"), std::string::npos) << error;
    auto noStraight = RoadCatalogue::Parse(R"({"segments": [{"name": "CurveLeft", "timeMs": 2000}]})");
    ASSERT_TRUE(noStraight);
    // No section asks for Straight any more, yet the chart is still refused without it: ChartMaker
    // needs that piece whatever roads the song names.
    song->sections[1].road = {"CurveLeft"};
    EXPECT_FALSE(
        ChartMaker::Make(*song, SongScore::Make(*song), *noStraight, ChartMaker::Difficulty::Hard, &error));
    EXPECT_NE(error.find("Straight"), std::string::npos) << error;

    // In turn: no text, a list where an object is expected, no segments, a missing time, a zero
    // time and a fractional one.
    for (const char* bad : {"", "[]", R"({"segments": []})", R"({"segments": [{"name": "A"}]})",
                            R"({"segments": [{"name": "A", "timeMs": 0}]})",
                            R"({"segments": [{"name": "A", "timeMs": 1.5}]})"}) {
        // Cleared each time, so that a message left by the previous table cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(RoadCatalogue::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace Content

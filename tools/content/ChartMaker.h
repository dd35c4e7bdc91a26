#pragma once
// Writes a song's beatmap at one difficulty from the song's own notes (its score).
//
// Every target stands on a note onset of the music: the score's drum hits, bass, arp,
// pad and lead notes, grouped by the step they fall on and weighed by what sounds
// there (a crash or a lead note more than a ghost snare, hats and percussion least, so
// that mostly the hardest charts take them) and where (a downbeat more
// than an off-beat sixteenth). A difficulty keeps, up to its share of each section's
// beats, the heaviest onsets that lie on its beat grid and leave its gap to their
// neighbours, so the charts grow denser from "easy" to "expert_plus". Lead notes held long enough (bass notes
// where no lead plays) become hold lines from the note's onset to its end, closed with "end"; nothing else is
// placed on them. The final hit is charted at every difficulty.
//
// With the onsets heard in the rendered song (OnsetDetector), only score onsets that a
// heard onset lies within HEARD_MS of are charted: a quiet arp note or hi-hat under the
// mix is not a target, however it weighs on paper.
//
// Lanes (0 .. NUM_LANES-1, left to right) follow the pitch of what is charted within
// its section's range; drums alone go to the middle (kick) or the sides (backbeats).
// Notes closer than LANE_STEP_MS move at most one lane. Obstacles stand between
// phrases (before every few bars of a section, where the lead rests if it can), kept
// clear of notes, in a lane that neither neighbouring note uses and that the car does
// not cross between them. None stands before SAFE_START_MS of song and the
// SAFE_START_TARGETS-th target, so a player meets the road before anything to steer round;
// the first one after that blocks the middle lane, where the car starts, with the notes
// around it on one side, so a car that is never steered does not win. Section
// starts get a checkpoint gate and, when the colour mood changes, "set_color" or
// "reset_color". The road ([Tracks]) lays each section's pieces in turn for as long as
// the section plays, then "Straight" for good.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/RoadCatalogue.h"
#include "content/SongDescription.h"
#include "content/SongScore.h"

namespace Content {

class ChartMaker {
public:
    static constexpr int NUM_LANES = 3;
    static constexpr int32_t LEAD_IN_MS = 2000;
    static constexpr double LANE_STEP_MS = 300;  // below this gap a note moves at most one lane
    static constexpr const char* END_PIECE = "Straight";
    static constexpr double HEARD_MS = 25;  // a charted onset's greatest distance to a heard one
    static constexpr int32_t SAFE_START_MS = 8000;
    static constexpr int SAFE_START_TARGETS = 4;

    enum class Difficulty { Easy, Normal, Hard, Insane, Expert, ExpertPlus };
    static constexpr std::array<Difficulty, 6> ALL = {Difficulty::Easy,   Difficulty::Normal,
                                                      Difficulty::Hard,   Difficulty::Insane,
                                                      Difficulty::Expert, Difficulty::ExpertPlus};
    // "easy", "normal", "hard", "insane", "expert", "expert_plus": the bundle's entry names.
    static std::string_view Name(Difficulty d);

    struct Rules {
        double grid;          // beats: targets only on multiples of this
        double gapBeats;      // least beats between two targets (a hold line counts whole)
        double gapMs;         // and least milliseconds
        double minWeight;     // the least weight of an onset that is charted
        double notesPerBeat;  // at most this many targets and hold lines a beat, per section
        double holdBeats;     // notes held at least this long become hold lines
        int phraseBars;       // an obstacle before every phrase of this many bars
        bool twins;           // a target in both outer lanes on section starts
        bool walls;           // two obstacles where the car keeps its lane
    };
    static Rules RulesFor(Difficulty d);

    // The beatmap text, or null with the reason (a road piece the catalogue lacks).
    // heardOnsets: the onsets (seconds, rising) heard in the rendered song; null charts
    // every score onset as heard.
    static std::optional<std::string> Make(const SongDescription& song, const SongScore& score,
                                           const RoadCatalogue& roads, Difficulty d,
                                           std::string* error = nullptr,
                                           const std::vector<double>* heardOnsets = nullptr);
    static std::optional<std::string> Make(const SongDescription& song, const SongScore& score,
                                           const RoadCatalogue& roads, const Rules& rules,
                                           std::string* error = nullptr,
                                           const std::vector<double>* heardOnsets = nullptr);
};

}  // namespace Content

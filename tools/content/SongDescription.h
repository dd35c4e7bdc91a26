#pragma once
// A song as the synthesiser reads it: tempo points (the beatmap's, so the music's beats
// fall on the chart's grid), a key, named step patterns and a list of sections. Bars are
// 4 beats of 16 steps; a pattern is one bar or a cycle of bars.
//
//   {"name": "demo_song_1", "title": "...", "seed": 7, "sampleRate": 48000,
//    "tempo": [[0, 128]], "key": "A", "scale": "minor", "tail": 3.5, "ending": true,
//    "delayBeats": 0.75,
//    "drums": {"main": {"kick": "x...x...x...x...", "hat": ["..x...x.", ...], ...}},
//    "bass":  {"pump": "..r-..r-..r-..r-"},
//    "arp":   {"up": "0123 0123 ..."},
//    "lead":  {"hook": ["0 - 2 - 4 . 3 - ...", "..."]},
//    "sections": [{"name": "intro", "bars": 8, "chords": ["Am", "F", "C G"],
//                  "drums": "main", "fill": "fill", "bass": "pump", "pad": true,
//                  "arp": "up", "lead": "hook", "crash": true, "riser": true,
//                  "filter": [0.3, 1.0], "road": ["Straight", "CurveLeft"], "color": "dusk"}]}
//
// Step tokens. Drums, one character a step: "x" hit, "X" accent, "g" ghost, "." none
// (instruments kick, snare, clap, hat, ohat, perc). Bass, one character a step: "r" the
// chord's bass, "o" its octave, "5" fifth, "3" third, "7" seventh, "-" hold, "." rest.
// Arp, one character a step: "0".."9" chord tones counted upward across octaves, "-"
// hold, "." rest. Lead, tokens between blanks: a scale degree counted from 0 (negative
// below the tonic, 7 the octave) with an optional "#" or "b", "-" hold, "." rest.
// Blanks in one-character patterns are only for the eye. Chords: one entry a bar; an
// entry with two names splits its bar in halves.
//
// For the charts: tempo point times are whole milliseconds (a beatmap's times are); a
// section's "road" lists the road pieces (template names) laid, in turn, while it
// plays, "Straight" when it names none; its "color" names the level's colour mood
// while it plays, none for the base colours.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/ChordSymbol.h"
#include "content/TempoMap.h"

namespace Content {

class SongDescription {
public:
    static constexpr int STEPS_PER_BAR = 16;

    // bars[i][step]: one token per step.
    using Pattern = std::vector<std::vector<std::string>>;

    struct Section {
        std::string name;
        int bars = 0;
        std::vector<std::vector<ChordSymbol>> chords;  // cycled, one entry a bar
        std::string drums, fill, bass, arp, lead;      // pattern names, empty for none
        bool pad = false;
        bool crash = false;
        bool riser = false;
        double filterFrom = 1, filterTo = 1;  // brightness over the section, 0..1
        std::vector<std::string> road;        // road piece names, cycled; never empty
        std::string color;                    // colour mood, empty for the base colours
    };

    std::string name, title;
    uint64_t seed = 1;
    int sampleRate = 48000;
    std::vector<std::pair<double, double>> tempo;  // (ms, bpm)
    int key = 9;                                   // pitch class of the tonic
    std::vector<int> scale;                        // semitones of the 7 degrees
    double tail = 3;                               // seconds after the last bar
    bool ending = true;                            // a final hit on the bar after the last
    double delayBeats = 0.75;
    std::map<std::string, std::map<std::string, Pattern>> drums;
    std::map<std::string, Pattern> bass, arp, lead;
    std::vector<Section> sections;

    // Null, with the reason, when the text is not a valid description.
    static std::optional<SongDescription> Parse(const std::string& jsonText, std::string* error = nullptr);

    int TotalBars() const;
    TempoMap Tempo() const;  // valid for a parsed description
};

}  // namespace Content

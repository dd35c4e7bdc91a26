#pragma once
// Chord names as a song description writes them: a root (C D E F G A B with an
// optional # or b), a quality ("" major, "m", "7", "m7", "maj7", "sus2", "sus4",
// "dim", "add9", "m9") and an optional bass after "/" ("C/E").
#include <optional>
#include <string_view>
#include <vector>

namespace Content {

class ChordSymbol {
public:
    int root = 0;                // pitch class, C = 0
    int bass = 0;                // pitch class of the lowest note
    std::vector<int> intervals;  // semitones above the root, rising, starting at 0

    static std::optional<ChordSymbol> Parse(std::string_view text);
    // Pitch class of a note name ("A", "F#", "Bb"); -1 when it is none.
    static int PitchClass(std::string_view name);
};

}  // namespace Content

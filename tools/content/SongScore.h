#pragma once
// What a song description plays, note by note, on its beat clock. The renderer sounds
// exactly these events and the chart maker places its targets on them, so a chart's
// notes are the music's own notes.
//
// Events come in the order the renderer plays them (section by section, bar by bar:
// drums, bass, pad, arp, lead; then the ending hit), which keeps the renderer's random
// numbers, and so its bytes, the same from run to run.
#include <cstddef>
#include <string_view>
#include <vector>

#include "content/SongDescription.h"

namespace Content {

class SongScore {
public:
    enum class Part { Kick, Snare, Clap, Hat, OpenHat, Perc, Crash, Riser, Bass, Pad, Arp, Lead };
    static constexpr size_t PART_COUNT = 12;
    // The part's name as make-song's --solo takes it ("kick", "ohat", "lead", ...).
    static std::string_view Name(Part part);
    static bool IsDrum(Part part) { return part <= Part::Perc; }

    struct Event {
        Part part = Part::Kick;
        double beat = 0;   // where it starts on the beat clock
        double beats = 0;  // how long it is written to last (steps held); 0 for drum hits
        double time = 0;   // seconds at which it starts sounding
        double hold = 0;   // seconds it is held before its release (the riser: its rise)
        float midi = 0;    // pitch of a tone
        float velocity = 1;
        float pan = 0;
        float brightness = 1;  // the section's filter at this step, 0..1
        int section = 0;       // index into the description's sections
        int step = 0;          // step within its bar, 0..15
        char token = 0;        // the drum step that made it ('x', 'X', 'g'); 0 for tones
        bool ending = false;   // part of the final hit after the last bar
    };

    std::vector<Event> events;
    std::vector<double> sectionStartBeats;  // one a section
    double endBeat = 0;                     // the ending hit, or the end of the last bar

    // The description must be valid (parsed).
    static SongScore Make(const SongDescription& song);
};

}  // namespace Content

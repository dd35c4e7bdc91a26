/*
 * Expands a description into a flat list of timed events. Writer walks the sections while counting
 * bars from the song's start, and for every bar looks up the named patterns and chords, turning
 * their tokens into pitches, lengths and brightness. Beats become seconds through the tempo map,
 * so lengths follow tempo changes. Events are appended in writing order and not sorted by time;
 * the renderer draws random numbers in that order, so moving a block here changes the audio.
 */
#include "content/SongScore.h"

#include <algorithm>

namespace Content {

namespace {

using Part = SongScore::Part;

// Chord tones voiced upward from the first pitch at or above `floor`.
std::vector<int> Voicing(const ChordSymbol& c, int floor) {
    // For Am above 55 this gives 57, 60, 64; above 60 it gives 60, 64, 69, with the root on top.
    std::vector<int> notes;
    for (int iv : c.intervals) {
        int pc = (c.root + iv) % 12;
        // Lands in floor..floor + 11; the 24 keeps the left side of the remainder from going
        // negative.
        int n = floor + ((pc - floor % 12) + 24) % 12;
        // Intervals of an octave or more stay an octave above the close tones.
        if (iv >= 12) n += 12;
        notes.push_back(n);
    }
    // Folding into one octave can change the order, and the arp counts tones upward, so they are
    // sorted and doubled pitches dropped.
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    return notes;
}

// Follows the chord's bass, not its root. A bass of C (0) gives 33 + 3 = 36.
int BassNote(const ChordSymbol& c) { return 33 + ((c.bass - 9) + 12) % 12; }  // A1 .. G#2

// Compares the whole token, so a lead degree such as "-2" is a start while a lone "-" is a hold.
bool IsStart(const std::string& t) { return t != "." && t != "-"; }

// Steps a note started at `step` lasts: itself and the holds after it, within the bar.
int HeldSteps(const std::vector<std::string>& bar, int step) {
    // A hold on the first step of the next bar neither extends this note nor starts one.
    int n = 1;
    while (step + n < static_cast<int>(bar.size()) && bar[static_cast<size_t>(step + n)] == "-") n++;
    return n;
}

float DrumVelocity(const std::string& t) { return t == "X" ? 1.0f : t == "g" ? 0.4f : 0.82f; }

// The reverse of Name for the drums; a name not listed falls through to Perc.
Part DrumPart(const std::string& instrument) {
    if (instrument == "kick") return Part::Kick;
    if (instrument == "snare") return Part::Snare;
    if (instrument == "clap") return Part::Clap;
    if (instrument == "hat") return Part::Hat;
    if (instrument == "ohat") return Part::OpenHat;
    return Part::Perc;
}

// Appends to a score owned by the caller, holding references to it and to the song for the length
// of the walk.
class Writer {
public:
    Writer(const SongDescription& song, SongScore& score)
        : song_(song), tempo_(song.Tempo()), score_(score) {}

    void Song();

private:
    double At(double beat) const { return tempo_.SecondsAt(beat); }
    const ChordSymbol& ChordAt(const SongDescription::Section& s, int barInSection, int step) const {
        const auto& bar = s.chords[static_cast<size_t>(barInSection) % s.chords.size()];
        // In a bar of two chords the second takes over at step 8.
        return bar[bar.size() == 2 && step >= 8 ? 1 : 0];
    }
    // The returned reference points into the vector and may dangle after the next Add, so finish
    // one event before adding another.
    SongScore::Event& Add(Part part, double beat, int step) {
        SongScore::Event e;
        e.part = part;
        e.beat = beat;
        e.time = At(beat);
        e.section = section_;
        e.step = step;
        score_.events.push_back(e);
        return score_.events.back();
    }
    void Bar(const SongDescription::Section& s, int barInSection, int bar);

    const SongDescription& song_;
    TempoMap tempo_;
    SongScore& score_;
    int section_ = 0;
};

// barInSection picks the pattern bar and chord, both cycled; bar counts from the song's start and
// sets the time.
void Writer::Bar(const SongDescription::Section& s, int barInSection, int bar) {
    const double barBeat = bar * 4.0;
    const bool lastBar = barInSection == s.bars - 1;
    auto brightness = [&](int step) {
        // Runs from 0 to just under 1 across the section. With a filter of 0.3 to 1.0 over 8 bars,
        // bar 4 starts at 0.65 and the last step reaches about 0.995.
        double u = (barInSection * 16.0 + step) / (s.bars * 16.0);
        return static_cast<float>(s.filterFrom + (s.filterTo - s.filterFrom) * u);
    };
    auto stepBeat = [&](int step) { return barBeat + step / 4.0; };
    // A note's written length and the seconds it is held, shortened by `gap` for articulation.
    auto hold = [&](SongScore::Event& e, int step, int held, double gap, double scale) {
        e.beats = held / 4.0;
        // Measured between two points on the tempo map. At 120 bpm four steps last 0.5 s: the bass
        // holds 0.488 s, the arp 0.35 s and the lead 0.48 s.
        e.hold = (At(stepBeat(step + held)) - e.time - gap) * scale;
    };

    // The fill replaces the section's last bar, so a one-bar section with a fill plays nothing but
    // the fill.
    const std::string& kitName = lastBar && !s.fill.empty() ? s.fill : s.drums;
    if (auto kit = song_.drums.find(kitName); kit != song_.drums.end())
        for (const auto& [instrument, pattern] : kit->second) {
            // A fill is indexed by the section's bar too: in bar 7 of an 8-bar section a two-bar
            // fill plays its second bar.
            const auto& steps = pattern[static_cast<size_t>(barInSection) % pattern.size()];
            for (int i = 0; i < 16; i++) {
                const std::string& t = steps[static_cast<size_t>(i)];
                if (t == ".") continue;
                auto& e = Add(DrumPart(instrument), stepBeat(i), i);
                e.velocity = DrumVelocity(t);
                e.token = t[0];
            }
        }

    if (auto it = song_.bass.find(s.bass); it != song_.bass.end()) {
        const auto& steps = it->second[static_cast<size_t>(barInSection) % it->second.size()];
        for (int i = 0; i < 16; i++) {
            const std::string& t = steps[static_cast<size_t>(i)];
            if (!IsStart(t)) continue;
            const ChordSymbol& c = ChordAt(s, barInSection, i);
            int note = BassNote(c);
            if (t == "o")
                note += 12;
            else if (t == "5")
                note += 7;
            else if (t == "3")
                note += c.intervals.size() > 1 ? c.intervals[1] : 4;
            else if (t == "7")
                note += 10;
            auto& e = Add(Part::Bass, stepBeat(i), i);
            hold(e, i, HeldSteps(steps, i), 0.012, 1.0);
            e.midi = static_cast<float>(note);
            // Keeps at least 0.55 when the section's filter is closed, so the bass stays audible
            // in dark passages.
            e.brightness = 0.55f + 0.45f * brightness(i);
        }
    }

    // Pad: one chord per half or whole bar.
    if (s.pad) {
        const auto& chords = s.chords[static_cast<size_t>(barInSection) % s.chords.size()];
        for (size_t k = 0; k < chords.size(); k++) {
            int steps = 16 / static_cast<int>(chords.size());
            int step = static_cast<int>(k) * steps;
            auto notes = Voicing(chords[k], 55);
            for (size_t v = 0; v < notes.size(); v++) {
                auto& e = Add(Part::Pad, stepBeat(step), step);
                hold(e, step, steps, 0.0, 1.0);
                e.midi = static_cast<float>(notes[v]);
                // Spreads the voices from -0.3 to 0.3, low to high; a single note is centred,
                // which also avoids dividing by zero.
                e.pan = notes.size() > 1 ? (static_cast<float>(v) / (notes.size() - 1) - 0.5f) * 0.6f : 0.0f;
                e.brightness = brightness(step);
            }
        }
    }

    if (auto it = song_.arp.find(s.arp); it != song_.arp.end()) {
        const auto& steps = it->second[static_cast<size_t>(barInSection) % it->second.size()];
        for (int i = 0; i < 16; i++) {
            const std::string& t = steps[static_cast<size_t>(i)];
            if (!IsStart(t)) continue;
            auto tones = Voicing(ChordAt(s, barInSection, i), 60);
            int k = t[0] - '0';
            // Digits past the chord's tones wrap an octave higher. With tones 60, 64, 69, digit 4
            // is 64 + 12 = 76.
            int note =
                tones[static_cast<size_t>(k) % tones.size()] + 12 * (k / static_cast<int>(tones.size()));
            auto& e = Add(Part::Arp, stepBeat(i), i);
            hold(e, i, HeldSteps(steps, i), 0.0, 0.7);
            e.midi = static_cast<float>(note);
            e.velocity = i % 4 == 0 ? 1.0f : 0.78f;
            e.pan = i % 4 < 2 ? -0.25f : 0.25f;
            e.brightness = brightness(i);
        }
    }

    if (auto it = song_.lead.find(s.lead); it != song_.lead.end()) {
        const auto& steps = it->second[static_cast<size_t>(barInSection) % it->second.size()];
        int tonic = 60 + song_.key;
        if (tonic > 71) tonic -= 12;
        for (int i = 0; i < 16; i++) {
            const std::string& t = steps[static_cast<size_t>(i)];
            if (!IsStart(t)) continue;
            int deg = 0, sign = 1;
            size_t j = 0;
            if (t[0] == '-') sign = -1, j = 1;
            while (j < t.size() && t[j] >= '0' && t[j] <= '9') deg = deg * 10 + (t[j++] - '0');
            deg *= sign;
            // Division rounding down, where plain integer division would round toward zero. Degree
            // -1 gives octave -1 and index 6, the seventh below the tonic; -7 gives octave -1 and
            // index 0.
            int octave = deg >= 0 ? deg / 7 : -((-deg + 6) / 7);
            int idx = deg - octave * 7;
            int note = tonic + octave * 12 + song_.scale[static_cast<size_t>(idx)];
            // Whatever follows the digits is the accidental: "#" raises a semitone, anything else
            // lowers one.
            if (j < t.size()) note += t[j] == '#' ? 1 : -1;
            auto& e = Add(Part::Lead, stepBeat(i), i);
            hold(e, i, HeldSteps(steps, i), 0.02, 1.0);
            e.midi = static_cast<float>(note);
            e.brightness = 0.7f + 0.3f * brightness(i);
        }
    }
}

void Writer::Song() {
    int bar = 0;
    for (size_t si = 0; si < song_.sections.size(); si++) {
        const auto& s = song_.sections[si];
        section_ = static_cast<int>(si);
        score_.sectionStartBeats.push_back(bar * 4.0);
        // The first section has no bar before it to rise through, so its riser is skipped.
        if (s.riser && bar > 0) {
            // It rises through the bar before the section and peaks on its first beat.
            auto& e = Add(Part::Riser, bar * 4.0 - 4, 0);
            e.beats = 4;
            e.hold = At(bar * 4.0) - e.time;
        }
        if (s.crash) Add(Part::Crash, bar * 4.0, 0);
        for (int i = 0; i < s.bars; i++) Bar(s, i, bar + i);
        bar += s.bars;
    }
    // Set before the early return, so it holds with or without an ending.
    score_.endBeat = bar * 4.0;
    if (!song_.ending) return;
    // The final hit: kick, crash, and the last section's first chord left to ring.
    const ChordSymbol& chord = song_.sections.back().chords.front().front();
    // Two beats, the same span LengthSeconds reserves. The pads hold half as long again, into the
    // tail.
    const double b = bar * 4.0, ring = At(b + 2) - At(b);
    // These events keep the last section's index, as section_ is not changed after the loop.
    auto ending = [&](Part part) -> SongScore::Event& {
        auto& e = Add(part, b, 0);
        e.ending = true;
        return e;
    };
    auto& kick = ending(Part::Kick);
    kick.token = 'X';
    ending(Part::Crash);
    auto& bass = ending(Part::Bass);
    bass.beats = 2;
    bass.hold = ring;
    bass.midi = static_cast<float>(BassNote(chord));
    for (int n : Voicing(chord, 55)) {
        auto& pad = ending(Part::Pad);
        pad.beats = 2;
        pad.hold = ring * 1.5;
        pad.midi = static_cast<float>(n);
    }
}

}  // namespace

// These strings are also the solo names and the instrument names passed to the drum kit, so they
// must stay in step with both.
std::string_view SongScore::Name(Part part) {
    switch (part) {
        case Part::Kick:
            return "kick";
        case Part::Snare:
            return "snare";
        case Part::Clap:
            return "clap";
        case Part::Hat:
            return "hat";
        case Part::OpenHat:
            return "ohat";
        case Part::Perc:
            return "perc";
        case Part::Crash:
            return "crash";
        case Part::Riser:
            return "riser";
        case Part::Bass:
            return "bass";
        case Part::Pad:
            return "pad";
        case Part::Arp:
            return "arp";
        case Part::Lead:
            return "lead";
    }
    return "";
}

SongScore SongScore::Make(const SongDescription& song) {
    SongScore score;
    Writer(song, score).Song();
    return score;
}

}  // namespace Content

#include "content/SongRenderer.h"

#include <algorithm>
#include <cmath>

#include "content/DrumKit.h"
#include "content/Reverb.h"
#include "content/StereoDelay.h"
#include "content/SvfFilter.h"
#include "content/ToneSynth.h"

namespace Content {

namespace {

ToneSynth::Patch BassPatch() {
    ToneSynth::Patch p;
    p.saw = 0.7f;
    p.sub = 0.55f;
    p.attack = 0.003f;
    p.decay = 0.25f;
    p.sustain = 0.75f;
    p.release = 0.04f;
    p.cutoff = 260;
    p.resonance = 1.1f;
    p.envOctaves = 2.6f;
    p.envDecay = 0.09f;
    p.keyTrack = 0.6f;
    p.drive = 1.2f;
    p.gain = 0.62f;
    return p;
}

ToneSynth::Patch PadPatch() {
    ToneSynth::Patch p;
    p.saw = 1;
    p.unison = 5;
    p.detuneCents = 22;
    p.spread = 0.85f;
    p.attack = 0.18f;
    p.decay = 0.8f;
    p.sustain = 0.8f;
    p.release = 0.45f;
    p.cutoff = 1500;
    p.resonance = 0.8f;
    p.envOctaves = 0.6f;
    p.envDecay = 0.6f;
    p.keyTrack = 0.2f;
    p.gain = 0.15f;
    return p;
}

ToneSynth::Patch ArpPatch() {
    ToneSynth::Patch p;
    p.saw = 0.6f;
    p.square = 0.45f;
    p.unison = 2;
    p.detuneCents = 9;
    p.spread = 0.5f;
    p.attack = 0.002f;
    p.decay = 0.16f;
    p.sustain = 0.08f;
    p.release = 0.09f;
    p.cutoff = 700;
    p.resonance = 1.6f;
    p.envOctaves = 3.2f;
    p.envDecay = 0.08f;
    p.gain = 0.5f;
    return p;
}

ToneSynth::Patch LeadPatch() {
    ToneSynth::Patch p;
    p.saw = 1;
    p.square = 0.3f;
    p.unison = 3;
    p.detuneCents = 11;
    p.spread = 0.35f;
    p.attack = 0.008f;
    p.decay = 0.35f;
    p.sustain = 0.72f;
    p.release = 0.16f;
    p.cutoff = 1300;
    p.resonance = 1.0f;
    p.envOctaves = 2.2f;
    p.envDecay = 0.22f;
    p.vibratoCents = 14;
    p.gain = 0.55f;
    return p;
}

// Chord tones voiced upward from the first pitch at or above `floor`.
std::vector<int> Voicing(const ChordSymbol& c, int floor) {
    std::vector<int> notes;
    for (int iv : c.intervals) {
        int pc = (c.root + iv) % 12;
        int n = floor + ((pc - floor % 12) + 24) % 12;
        if (iv >= 12) n += 12;
        notes.push_back(n);
    }
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    return notes;
}

int BassNote(const ChordSymbol& c) { return 33 + ((c.bass - 9) + 12) % 12; }  // A1 .. G#2

bool IsStart(const std::string& t) { return t != "." && t != "-"; }

// Steps a note started at `step` lasts: itself and the holds after it, within the bar.
int HeldSteps(const std::vector<std::string>& bar, int step) {
    int n = 1;
    while (step + n < static_cast<int>(bar.size()) && bar[static_cast<size_t>(step + n)] == "-") n++;
    return n;
}

float DrumVelocity(const std::string& t) { return t == "X" ? 1.0f : t == "g" ? 0.4f : 0.82f; }

class Arrangement {
public:
    Arrangement(const SongDescription& song, const SongRenderer::Options& options, size_t frames)
        : song_(song),
          tempo_(song.Tempo()),
          solo_(options.solo),
          drums_(frames, song.sampleRate),
          music_(frames, song.sampleRate),
          lead_(frames, song.sampleRate),
          reverb_(frames, 0.0f),
          delay_(frames, 0.0f),
          kit_(drums_, reverb_, song.seed * 7 + 1),
          rng_(song.seed) {}

    AudioBus Mix();
    void Play();

private:
    bool On(std::string_view part) const { return solo_.empty() || solo_ == part; }
    double At(double beat) const { return tempo_.SecondsAt(beat); }
    const ChordSymbol& ChordAt(const SongDescription::Section& s, int barInSection, int step) const {
        const auto& bar = s.chords[static_cast<size_t>(barInSection) % s.chords.size()];
        return bar[bar.size() == 2 && step >= 8 ? 1 : 0];
    }
    void PlayBar(const SongDescription::Section& s, int barInSection, int bar);
    void Drum(std::string_view instrument, double beat, float velocity);
    float Duck(double t, size_t& next, float depth) const;

    const SongDescription& song_;
    TempoMap tempo_;
    std::string solo_;
    AudioBus drums_, music_, lead_;
    std::vector<float> reverb_, delay_;
    DrumKit kit_;
    SynthRandom rng_;
    std::vector<double> kicks_;  // start times, rising
};

void Arrangement::Drum(std::string_view instrument, double beat, float velocity) {
    if (instrument == "kick") kicks_.push_back(At(beat));
    if (!On(instrument)) return;
    // A hair of human timing on the hats, never on the kick: the kick is the grid.
    double t = At(beat);
    if (instrument == "hat" || instrument == "ohat" || instrument == "perc") t += rng_.Bipolar() * 0.0015;
    kit_.Hit(instrument, t, velocity * (instrument == "hat" ? 0.8f + 0.2f * rng_.Unit() : 1.0f));
}

void Arrangement::PlayBar(const SongDescription::Section& s, int barInSection, int bar) {
    const double barBeat = bar * 4.0;
    const bool lastBar = barInSection == s.bars - 1;
    auto brightness = [&](int step) {
        double u = (barInSection * 16.0 + step) / (s.bars * 16.0);
        return static_cast<float>(s.filterFrom + (s.filterTo - s.filterFrom) * u);
    };
    auto stepBeat = [&](int step) { return barBeat + step / 4.0; };

    // Drums.
    const std::string& kitName = lastBar && !s.fill.empty() ? s.fill : s.drums;
    if (auto kit = song_.drums.find(kitName); kit != song_.drums.end())
        for (const auto& [instrument, pattern] : kit->second) {
            const auto& steps = pattern[static_cast<size_t>(barInSection) % pattern.size()];
            for (int i = 0; i < 16; i++)
                if (steps[static_cast<size_t>(i)] != ".")
                    Drum(instrument, stepBeat(i), DrumVelocity(steps[static_cast<size_t>(i)]));
        }

    // Bass.
    if (auto it = song_.bass.find(s.bass); it != song_.bass.end() && On("bass")) {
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
            int held = HeldSteps(steps, i);
            double start = At(stepBeat(i));
            double len = At(stepBeat(i + held)) - start - 0.012;
            ToneSynth::Render(music_, {}, BassPatch(), start, len, static_cast<float>(note), 1.0f, 0.0f,
                              0.55f + 0.45f * brightness(i), rng_);
        }
    }

    // Pad: one chord per half or whole bar.
    if (s.pad && On("pad")) {
        const auto& chords = s.chords[static_cast<size_t>(barInSection) % s.chords.size()];
        for (size_t k = 0; k < chords.size(); k++) {
            int step = static_cast<int>(k) * (16 / static_cast<int>(chords.size()));
            int steps = 16 / static_cast<int>(chords.size());
            double start = At(stepBeat(step));
            double len = At(stepBeat(step + steps)) - start;
            ToneSynth::Sends sends{&reverb_, 0.35f, nullptr, 0};
            auto notes = Voicing(chords[k], 55);
            for (size_t v = 0; v < notes.size(); v++) {
                float pan =
                    notes.size() > 1 ? (static_cast<float>(v) / (notes.size() - 1) - 0.5f) * 0.6f : 0.0f;
                ToneSynth::Render(music_, sends, PadPatch(), start, len, static_cast<float>(notes[v]), 1.0f,
                                  pan, brightness(step), rng_);
            }
        }
    }

    // Arp.
    if (auto it = song_.arp.find(s.arp); it != song_.arp.end() && On("arp")) {
        const auto& steps = it->second[static_cast<size_t>(barInSection) % it->second.size()];
        for (int i = 0; i < 16; i++) {
            const std::string& t = steps[static_cast<size_t>(i)];
            if (!IsStart(t)) continue;
            auto tones = Voicing(ChordAt(s, barInSection, i), 60);
            int k = t[0] - '0';
            int note =
                tones[static_cast<size_t>(k) % tones.size()] + 12 * (k / static_cast<int>(tones.size()));
            int held = HeldSteps(steps, i);
            double start = At(stepBeat(i));
            double len = (At(stepBeat(i + held)) - start) * 0.7;
            ToneSynth::Sends sends{&reverb_, 0.25f, &delay_, 0.3f};
            float pan = (i % 4 < 2 ? -0.25f : 0.25f);
            ToneSynth::Render(music_, sends, ArpPatch(), start, len, static_cast<float>(note),
                              i % 4 == 0 ? 1.0f : 0.78f, pan, brightness(i), rng_);
        }
    }

    // Lead.
    if (auto it = song_.lead.find(s.lead); it != song_.lead.end() && On("lead")) {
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
            int octave = deg >= 0 ? deg / 7 : -((-deg + 6) / 7);
            int idx = deg - octave * 7;
            int note = tonic + octave * 12 + song_.scale[static_cast<size_t>(idx)];
            if (j < t.size()) note += t[j] == '#' ? 1 : -1;
            int held = HeldSteps(steps, i);
            double start = At(stepBeat(i));
            double len = At(stepBeat(i + held)) - start - 0.02;
            ToneSynth::Sends sends{&reverb_, 0.3f, &delay_, 0.35f};
            ToneSynth::Render(lead_, sends, LeadPatch(), start, len, static_cast<float>(note), 1.0f, 0.0f,
                              0.7f + 0.3f * brightness(i), rng_);
        }
    }
}

void Arrangement::Play() {
    int bar = 0;
    for (const auto& s : song_.sections) {
        if (s.riser && bar > 0 && On("riser"))
            kit_.Riser(At(bar * 4.0), At(bar * 4.0) - At(bar * 4.0 - 4), 1.0f);
        if (s.crash && On("crash")) kit_.Crash(At(bar * 4.0), 1.0f);
        for (int i = 0; i < s.bars; i++) PlayBar(s, i, bar + i);
        bar += s.bars;
    }
    if (!song_.ending) return;
    // The final hit: kick, crash, and the last section's first chord left to ring.
    const auto& last = song_.sections.back();
    const ChordSymbol& chord = last.chords.front().front();
    double t = At(bar * 4.0), ring = At(bar * 4.0 + 2) - t;
    Drum("kick", bar * 4.0, 1.0f);
    if (On("crash")) kit_.Crash(t, 1.0f);
    if (On("bass"))
        ToneSynth::Render(music_, {}, BassPatch(), t, ring, static_cast<float>(BassNote(chord)), 1.0f, 0, 1,
                          rng_);
    if (On("pad"))
        for (int n : Voicing(chord, 55))
            ToneSynth::Render(music_, {&reverb_, 0.5f, nullptr, 0}, PadPatch(), t, ring * 1.5,
                              static_cast<float>(n), 1.0f, 0, 1, rng_);
}

float Arrangement::Duck(double t, size_t& next, float depth) const {
    while (next < kicks_.size() && kicks_[next] <= t) next++;
    if (next == 0) return 1.0f;
    double x = t - kicks_[next - 1];
    double g = x < 0.004 ? x / 0.004 : std::exp(-(x - 0.004) / 0.12);
    return static_cast<float>(1.0 - depth * g);
}

AudioBus Arrangement::Mix() {
    std::sort(kicks_.begin(), kicks_.end());
    const int fs = song_.sampleRate;
    const size_t n = drums_.Frames();
    auto& out = drums_.Interleaved();
    size_t nextM = 0, nextL = 0;
    for (size_t f = 0; f < n; f++) {
        double t = static_cast<double>(f) / fs;
        float dm = Duck(t, nextM, 0.6f), dl = Duck(t, nextL, 0.22f);
        out[f * 2] += music_.L(f) * dm + lead_.L(f) * dl;
        out[f * 2 + 1] += music_.R(f) * dm + lead_.R(f) * dl;
    }
    double beatSeconds = 60.0 / tempo_.Points().front().bpm;
    StereoDelay(fs, beatSeconds * song_.delayBeats, 0.42f, 3200).Process(delay_, out, 0.5f);
    Reverb(fs, 0.86f, 0.3f).Process(reverb_, out, 2.4f);

    if (!solo_.empty()) return std::move(drums_);
    // Master: DC and rumble out, soft saturation, peak at -1 dBFS, short fade at the end.
    SvfFilter hl, hr;
    hl.Set(28, 0.7f, static_cast<float>(fs));
    hr.Set(28, 0.7f, static_cast<float>(fs));
    float peak = 0;
    for (size_t f = 0; f < n; f++) {
        float l = std::tanh(hl.Process(out[f * 2], SvfFilter::Mode::High) * 1.1f);
        float r = std::tanh(hr.Process(out[f * 2 + 1], SvfFilter::Mode::High) * 1.1f);
        out[f * 2] = l;
        out[f * 2 + 1] = r;
        peak = std::max({peak, std::fabs(l), std::fabs(r)});
    }
    const float gain = peak > 0 ? 0.891f / peak : 1.0f;
    const size_t fade = static_cast<size_t>(0.05 * fs);
    for (size_t f = 0; f < n; f++) {
        float g = gain;
        if (f + fade > n) g *= static_cast<float>(n - f) / static_cast<float>(fade);
        out[f * 2] *= g;
        out[f * 2 + 1] *= g;
    }
    return std::move(drums_);
}

}  // namespace

double SongRenderer::LengthSeconds(const SongDescription& song) {
    TempoMap tempo = song.Tempo();
    double endBeat = song.TotalBars() * 4.0 + (song.ending ? 2.0 : 0.0);
    return tempo.SecondsAt(endBeat) + song.tail;
}

AudioBus SongRenderer::Render(const SongDescription& song, const Options& options) {
    size_t frames = static_cast<size_t>(std::ceil(LengthSeconds(song) * song.sampleRate));
    Arrangement a(song, options, frames);
    a.Play();
    return a.Mix();
}

}  // namespace Content

/*
 * Turns a song description into one stereo buffer. The score's events are played in order into
 * three buses (drums, music, lead) and two effect sends, then mixed into the drum bus, which is
 * returned. Events must all be played before the mix, because ducking needs the complete list of
 * kick times. One random generator seeded from the song is handed along in event order, so
 * reordering events or draws changes the samples.
 */
#include "content/SongRenderer.h"

#include <algorithm>
#include <cmath>

#include "content/DrumKit.h"
#include "content/Reverb.h"
#include "content/SongScore.h"
#include "content/StereoDelay.h"
#include "content/SvfFilter.h"
#include "content/ToneSynth.h"

namespace Content {

namespace {

// The one tone patch played without reverb or delay sends, which keeps the low end dry.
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

// The gain is low because a chord arrives as one event per tone: three tones at 0.15 can add up to
// 0.45.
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

// Sustain is close to zero, so a long held step still sounds plucked.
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

// Holds the buses for one render. Mix moves the drum bus out, so an instance is good for one Play
// followed by one Mix.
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
    void Play(const SongScore& score);

private:
    bool On(std::string_view part) const { return solo_.empty() || solo_ == part; }
    void Drum(const SongScore::Event& e);
    float Duck(double t, size_t& next, float depth) const;

    // A reference, so the description must outlive this object.
    const SongDescription& song_;
    TempoMap tempo_;
    std::string solo_;
    // Declared before kit_, whose constructor takes drums_ and reverb_; members are initialised in
    // declaration order.
    AudioBus drums_, music_, lead_;
    std::vector<float> reverb_, delay_;
    DrumKit kit_;
    SynthRandom rng_;
    std::vector<double> kicks_;  // start times, rising
};

void Arrangement::Drum(const SongScore::Event& e) {
    const std::string_view instrument = SongScore::Name(e.part);
    // Noted before the solo check, so a soloed bass still ducks under kicks that are not heard.
    if (e.part == SongScore::Part::Kick) kicks_.push_back(e.time);
    if (!On(instrument)) return;
    // A hair of human timing on the hats, never on the kick: the kick is the grid.
    double t = e.time;
    if (e.part == SongScore::Part::Hat || e.part == SongScore::Part::OpenHat ||
        e.part == SongScore::Part::Perc)
        t += rng_.Bipolar() * 0.0015;
    kit_.Hit(instrument, t, e.velocity * (e.part == SongScore::Part::Hat ? 0.8f + 0.2f * rng_.Unit() : 1.0f));
}

void Arrangement::Play(const SongScore& score) {
    using Part = SongScore::Part;
    for (const SongScore::Event& e : score.events) {
        if (SongScore::IsDrum(e.part)) {
            Drum(e);
            continue;
        }
        if (!On(SongScore::Name(e.part))) continue;
        const auto midi = e.midi;
        switch (e.part) {
            case Part::Crash:
                kit_.Crash(e.time, 1.0f);
                break;
            case Part::Riser:
                // The kit is given the moment the rise ends, not its start: a riser at 14 s held 2
                // s is passed 16.
                kit_.Riser(e.time + e.hold, e.hold, 1.0f);
                break;
            case Part::Bass:
                ToneSynth::Render(music_, {}, BassPatch(), e.time, e.hold, midi, e.velocity, e.pan,
                                  e.brightness, rng_);
                break;
            case Part::Pad:
                ToneSynth::Render(music_, {&reverb_, e.ending ? 0.5f : 0.35f, nullptr, 0}, PadPatch(), e.time,
                                  e.hold, midi, e.velocity, e.pan, e.brightness, rng_);
                break;
            case Part::Arp:
                ToneSynth::Render(music_, {&reverb_, 0.25f, &delay_, 0.3f}, ArpPatch(), e.time, e.hold, midi,
                                  e.velocity, e.pan, e.brightness, rng_);
                break;
            case Part::Lead:
                // The lead has its own bus so that Mix can duck it less than the music.
                ToneSynth::Render(lead_, {&reverb_, 0.3f, &delay_, 0.35f}, LeadPatch(), e.time, e.hold, midi,
                                  e.velocity, e.pan, e.brightness, rng_);
                break;
            default:
                break;
        }
    }
}

// Gain at time t after the latest kick. `next` is the caller's cursor, counting kicks already
// started; it only moves forward, so t must not fall between calls and each depth curve needs its
// own cursor.
float Arrangement::Duck(double t, size_t& next, float depth) const {
    while (next < kicks_.size() && kicks_[next] <= t) next++;
    if (next == 0) return 1.0f;
    double x = t - kicks_[next - 1];
    // The dip deepens over 4 ms, then recovers with a 120 ms time constant. At depth 0.6 the gain
    // reaches 0.4 at 4 ms and is back to about 0.78 at 124 ms.
    double g = x < 0.004 ? x / 0.004 : std::exp(-(x - 0.004) / 0.12);
    return static_cast<float>(1.0 - depth * g);
}

AudioBus Arrangement::Mix() {
    // Events run instrument by instrument within a bar, and Duck's cursor needs rising times.
    std::sort(kicks_.begin(), kicks_.end());
    const int fs = song_.sampleRate;
    const size_t n = drums_.Frames();
    // An alias of the drum bus: the drums are already in the mix and are not ducked.
    auto& out = drums_.Interleaved();
    size_t nextM = 0, nextL = 0;
    for (size_t f = 0; f < n; f++) {
        double t = static_cast<double>(f) / fs;
        float dm = Duck(t, nextM, 0.6f), dl = Duck(t, nextL, 0.22f);
        out[f * 2] += music_.L(f) * dm + lead_.L(f) * dl;
        out[f * 2 + 1] += music_.R(f) * dm + lead_.R(f) * dl;
    }
    // The first tempo point sets the delay for the whole song: at 128 bpm and 0.75 beats it is
    // about 0.352 s.
    double beatSeconds = 60.0 / tempo_.Points().front().bpm;
    StereoDelay(fs, beatSeconds * song_.delayBeats, 0.42f, 3200).Process(delay_, out, 0.5f);
    Reverb(fs, 0.86f, 0.3f).Process(reverb_, out, 2.4f);

    if (!solo_.empty()) return std::move(drums_);
    // Master: DC and rumble out, soft saturation, peak at -1 dBFS, short fade at the end.
    SvfFilter hl, hr;
    // One filter a channel, since each carries state from sample to sample.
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
    // 0.891 is -1 dBFS as a linear level. The peak is taken after saturation, and a silent mix
    // keeps gain 1 instead of dividing by zero.
    const float gain = peak > 0 ? 0.891f / peak : 1.0f;
    const size_t fade = static_cast<size_t>(0.05 * fs);
    for (size_t f = 0; f < n; f++) {
        float g = gain;
        // Written as a sum because n - fade would wrap around for a buffer shorter than the fade.
        // At 48000 Hz the fade spans 2400 frames and the last one is scaled by 1/2400.
        if (f + fade > n) g *= static_cast<float>(n - f) / static_cast<float>(fade);
        out[f * 2] *= g;
        out[f * 2 + 1] *= g;
    }
    return std::move(drums_);
}

}  // namespace

double SongRenderer::LengthSeconds(const SongDescription& song) {
    TempoMap tempo = song.Tempo();
    // The two extra beats match the ring of the score's final hit. 32 bars with an ending make 130
    // beats, or 65 s at a steady 120 bpm, before the tail.
    double endBeat = song.TotalBars() * 4.0 + (song.ending ? 2.0 : 0.0);
    return tempo.SecondsAt(endBeat) + song.tail;
}

AudioBus SongRenderer::Render(const SongDescription& song, const Options& options) {
    size_t frames = static_cast<size_t>(std::ceil(LengthSeconds(song) * song.sampleRate));
    Arrangement a(song, options, frames);
    a.Play(SongScore::Make(song));
    return a.Mix();
}

}  // namespace Content

/*
 * Renders short sounds in memory and pairs each with its output path. A sound function makes a
 * Canvas, lays drum hits, patch notes or its own samples on the bus, with a share in the reverb
 * send where wanted, and ends with Finish, which adds the reverb, sets the peak and hands the bus
 * over. Patch gains therefore set the balance inside a sound rather than its final level. All
 * joins names to sounds by position, so the name lists and the functions must stay in step.
 */
#include "content/EffectSounds.h"

#include <cmath>

#include "content/DrumKit.h"
#include "content/Reverb.h"
#include "content/SvfFilter.h"
#include "content/SynthRandom.h"
#include "content/ToneSynth.h"

namespace Content {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kHitVariants = 4;
constexpr int kExplosionVariants = 3;

// With sustain at 0 the note dies away even while held, so a longer hold does not keep it
// sounding.
ToneSynth::Patch Pluck() {
    ToneSynth::Patch p;
    p.saw = 0.4f;
    p.square = 0.6f;
    p.attack = 0.001f;
    p.decay = 0.09f;
    p.sustain = 0;
    p.release = 0.05f;
    p.cutoff = 2500;
    p.resonance = 1.2f;
    p.envOctaves = 2.5f;
    p.envDecay = 0.05f;
    p.gain = 0.6f;
    return p;
}

ToneSynth::Patch Bell() {
    ToneSynth::Patch p;
    p.saw = 0.3f;
    p.square = 0.7f;
    p.unison = 2;
    p.detuneCents = 6;
    p.spread = 0.3f;
    p.attack = 0.002f;
    p.decay = 0.35f;
    p.sustain = 0;
    p.release = 0.3f;
    p.cutoff = 3000;
    p.envOctaves = 2;
    p.envDecay = 0.15f;
    p.gain = 0.5f;
    return p;
}

ToneSynth::Patch Brass() {
    ToneSynth::Patch p;
    p.saw = 1;
    p.unison = 3;
    p.detuneCents = 9;
    p.spread = 0.4f;
    p.attack = 0.03f;
    p.decay = 0.3f;
    p.sustain = 0.75f;
    p.release = 0.2f;
    p.cutoff = 900;
    p.resonance = 0.9f;
    p.envOctaves = 2;
    p.envDecay = 0.25f;
    p.vibratoCents = 10;
    p.gain = 0.5f;
    return p;
}

ToneSynth::Patch Pad() {
    ToneSynth::Patch p;
    p.saw = 1;
    p.unison = 5;
    p.detuneCents = 20;
    p.spread = 0.8f;
    p.attack = 0.12f;
    p.decay = 0.8f;
    p.sustain = 0.8f;
    p.release = 0.5f;
    p.cutoff = 1400;
    p.envOctaves = 0.6f;
    p.envDecay = 0.6f;
    p.keyTrack = 0.2f;
    p.gain = 0.15f;
    return p;
}

ToneSynth::Patch Blip() {
    ToneSynth::Patch p;
    p.saw = 0;
    p.square = 1;
    p.attack = 0.001f;
    p.decay = 0.05f;
    p.sustain = 0;
    p.release = 0.03f;
    p.cutoff = 4000;
    p.envOctaves = 1;
    p.envDecay = 0.03f;
    p.keyTrack = 0.3f;
    p.gain = 0.5f;
    return p;
}

// A bus with a reverb send and a drum kit, finished to a peak level.
class Canvas {
public:
    // Members are built in declaration order: the send takes its length from the bus, and the kit
    // keeps references to both, so a Canvas must not be copied or moved while its kit is in use.
    // The second generator gets another seed, 9100 giving 282107, so that its noise differs from
    // the drums'.
    Canvas(double seconds, uint64_t seed)
        : bus_(static_cast<size_t>(seconds * EffectSounds::SAMPLE_RATE), EffectSounds::SAMPLE_RATE),
          send_(bus_.Frames(), 0.0f),
          kit_(bus_, send_, seed),
          rng_(seed * 31 + 7) {}

    AudioBus& Bus() { return bus_; }
    DrumKit& Kit() { return kit_; }
    SynthRandom& Rng() { return rng_; }
    void Tone(const ToneSynth::Patch& patch, double start, double hold, float midi, float velocity,
              float reverb = 0.2f, float brightness = 1.0f) {
        ToneSynth::Render(bus_, {&send_, reverb, nullptr, 0}, patch, start, hold, midi, velocity, 0.0f,
                          brightness, rng_);
    }

    // Room, then the peak brought to `peak` and a short fade so the file ends in silence.
    AudioBus Finish(float peak, float wet, float room) {
        auto& out = bus_.Interleaved();
        // The reverb goes in before the peak is measured, so its share counts towards the level; a
        // wet of 0 skips it.
        if (wet > 0) Reverb(EffectSounds::SAMPLE_RATE, room, 0.35f).Process(send_, out, wet);
        float top = 0;
        for (float x : out) top = std::fmax(top, std::fabs(x));
        // A silent bus keeps a gain of 1 instead of dividing by zero.
        const float gain = top > 0 ? peak / top : 1.0f;
        const size_t n = bus_.Frames(), fade = static_cast<size_t>(0.02 * EffectSounds::SAMPLE_RATE);
        for (size_t f = 0; f < n; f++) {
            float g = gain;
            // Over the last 960 frames the factor falls from 959/960 to 1/960. Adding on the left
            // avoids an unsigned subtraction that would wrap when the sound is shorter than the
            // fade.
            if (f + fade > n) g *= static_cast<float>(n - f) / static_cast<float>(fade);
            out[f * 2] *= g;
            out[f * 2 + 1] *= g;
        }
        // Returning a member needs the explicit move, and it takes the samples out of the canvas,
        // so Finish is the last call on it.
        return std::move(bus_);
    }

private:
    AudioBus bus_;
    std::vector<float> send_;
    DrumKit kit_;
    SynthRandom rng_;
};

// A target's hit: a bright pluck over a click, a note of a pentatonic set per variant so
// that any of them sits over the music.
AudioBus Hit(int variant) {
    static constexpr float kNotes[kHitVariants] = {84, 86, 88, 91};  // C6 D6 E6 G6
    Canvas c(0.45, 9100 + static_cast<uint64_t>(variant));
    c.Kit().Perc(0, 0.9f);
    c.Tone(Pluck(), 0, 0.06, kNotes[variant], 1.0f, 0.15f);
    c.Tone(Pluck(), 0, 0.04, kNotes[variant] + 12, 0.35f, 0.1f);
    return c.Finish(0.5f, 0.8f, 0.5f);
}

// The car blowing up: a crack, a roar of noise whose low-pass closes, a falling sub boom
// and scattered crackle.
AudioBus Explosion(int variant) {
    const float fs = EffectSounds::SAMPLE_RATE;
    // Later variants burn longer and boom lower: variant 0 decays over 0.38 s with a sub starting
    // at 90 Hz, variant 2 over 0.54 s from 74 Hz.
    const float decay = 0.38f + 0.08f * static_cast<float>(variant);
    const float boom = 62.0f - 8.0f * static_cast<float>(variant);
    Canvas c(1.8, 7700 + static_cast<uint64_t>(variant));
    AudioBus& bus = c.Bus();
    SynthRandom& rng = c.Rng();
    SvfFilter roarL, roarR, crack, crackle;
    crack.Set(2500, 0.7f, fs);
    crackle.Set(1800, 3.0f, fs);
    float phase = 0, spark = 0;
    for (size_t i = 0; i < bus.Frames(); i++) {
        const float t = static_cast<float>(i) / fs;
        // The cutoff is refreshed every 16 samples, a third of a millisecond, to save work. Sample
        // 0 qualifies, so both filters are set before their first use. The cutoff falls from 5380
        // Hz to about 2093 Hz after 0.16 s.
        if ((i & 15) == 0) {
            float fc = 180.0f + 5200.0f * std::exp(-t / 0.16f);
            roarL.Set(fc, 0.8f, fs);
            roarR.Set(fc * 1.05f, 0.8f, fs);
        }
        const float env = std::exp(-t / decay) * (t < 0.004f ? t / 0.004f : 1.0f);
        // Each side has its own noise, which widens the roar, while crack, sub and crackle are
        // shared and stay central. The draws come from one generator, so reordering them changes
        // the samples.
        float l = roarL.Process(rng.Bipolar(), SvfFilter::Mode::Low) * env;
        float r = roarR.Process(rng.Bipolar(), SvfFilter::Mode::Low) * env;
        float hit = crack.Process(rng.Bipolar(), SvfFilter::Mode::High) * std::exp(-t / 0.012f) * 0.8f;
        // The phase is summed from the momentary frequency; multiplying that frequency by t would
        // give the wrong pitch while it falls.
        phase += kTwoPi * (28.0f + boom * std::exp(-t / 0.12f)) / fs;
        float sub = std::sin(phase) * std::exp(-t / 0.5f) * 0.9f;
        // Crackle: sparse sparks, thinning out as the fire dies.
        if (rng.Unit() < 0.004f * std::exp(-t / 0.6f)) spark = rng.Bipolar() * std::exp(-t / 0.7f);
        spark *= 0.97f;
        float pop = crackle.Process(spark, SvfFilter::Mode::Band) * 1.5f;
        bus.Add(i, std::tanh((l + hit + sub + pop) * 1.6f), std::tanh((r + hit + sub + pop) * 1.6f));
    }
    return c.Finish(0.7f, 0, 0);
}

AudioBus Brand() {
    Canvas c(2.6, 5100);
    const float arp[] = {79, 84, 88, 91};  // G5 C6 E6 G6
    for (int i = 0; i < 4; i++) c.Tone(Bell(), 0.09 * i, 0.35, arp[i], 0.9f, 0.4f);
    for (float n : {60.0f, 64.0f, 67.0f, 71.0f, 74.0f}) c.Tone(Pad(), 0, 1.2, n, 1.0f, 0.5f, 0.8f);
    return c.Finish(0.7f, 2.5f, 0.85f);
}

AudioBus Select() {
    Canvas c(0.15, 5200);
    c.Tone(Blip(), 0, 0.025, 88, 1.0f, 0);
    return c.Finish(0.45f, 0, 0);
}

AudioBus Back() {
    Canvas c(0.25, 5300);
    c.Tone(Blip(), 0, 0.03, 84, 1.0f, 0);
    c.Tone(Blip(), 0.07, 0.04, 79, 0.9f, 0);
    return c.Finish(0.45f, 0, 0);
}

AudioBus Retry() {
    Canvas c(0.5, 5400);
    c.Tone(Blip(), 0, 0.03, 79, 0.9f, 0.2f);
    c.Tone(Blip(), 0.07, 0.03, 84, 0.9f, 0.2f);
    c.Tone(Pluck(), 0.14, 0.08, 91, 1.0f, 0.3f);
    return c.Finish(0.5f, 0.8f, 0.5f);
}

AudioBus SongStart() {
    Canvas c(2.2, 5500);
    // The riser ends at 0.6, the moment the kick, crash and chord start, so these times move
    // together.
    c.Kit().Riser(0.6, 0.6, 1.0f);
    c.Kit().Kick(0.6, 1.0f);
    c.Kit().Crash(0.6, 0.7f);
    for (float n : {60.0f, 64.0f, 67.0f}) c.Tone(Brass(), 0.6, 0.3, n, 0.9f, 0.3f);
    c.Tone(Brass(), 0.6, 0.3, 72, 0.8f, 0.3f);
    return c.Finish(0.7f, 1.5f, 0.7f);
}

AudioBus Unlock() {
    Canvas c(1.5, 5600);
    const float notes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (int i = 0; i < 5; i++) c.Tone(Bell(), 0.06 * i, 0.25, notes[i], 0.8f + 0.05f * i, 0.5f);
    c.Tone(Pad(), 0.1, 0.6, 96, 0.6f, 0.6f);
    return c.Finish(0.6f, 2.0f, 0.8f);
}

AudioBus Win() {
    Canvas c(2.6, 5700);
    const float melody[] = {67, 72, 76};  // G4 C5 E5, then a held G5
    // Each note is let go after 0.12 s, before the next begins at 0.15 s. The held note, chord and
    // drums land on the following step, 3 * 0.15 = 0.45.
    for (int i = 0; i < 3; i++) c.Tone(Brass(), 0.15 * i, 0.12, melody[i], 0.9f, 0.25f);
    c.Tone(Brass(), 0.45, 0.9, 79, 1.0f, 0.3f);
    for (float n : {60.0f, 64.0f, 67.0f}) c.Tone(Pad(), 0.45, 1.0, n, 1.0f, 0.5f);
    c.Kit().Kick(0.45, 0.9f);
    c.Kit().Crash(0.45, 0.6f);
    return c.Finish(0.7f, 1.8f, 0.75f);
}

AudioBus Lose() {
    Canvas c(2.8, 5800);
    const float melody[] = {64, 63, 62};  // E4 D#4 D4, sinking to a held C#4
    // The brightness argument is lowered to 0.5 here and to 0.4 for the held note, which starts on
    // the next step, 3 * 0.35 = 1.05.
    for (int i = 0; i < 3; i++) c.Tone(Brass(), 0.35 * i, 0.28, melody[i], 0.9f, 0.25f, 0.5f);
    c.Tone(Brass(), 1.05, 0.9, 61, 0.9f, 0.3f, 0.4f);
    for (float n : {45.0f, 52.0f, 57.0f}) c.Tone(Pad(), 1.05, 1.0, n, 1.0f, 0.4f, 0.5f);
    return c.Finish(0.7f, 1.5f, 0.75f);
}

}  // namespace

std::vector<std::string> EffectSounds::LevelVariants(const std::string& effect) {
    // An unknown effect name gives a count of 0 and so an empty list.
    int count = effect == "hit" ? kHitVariants : effect == "explosion" ? kExplosionVariants : 0;
    std::vector<std::string> paths;
    for (int i = 1; i <= count; i++) paths.push_back("Level/" + effect + "_" + std::to_string(i));
    return paths;
}

const std::vector<std::string>& EffectSounds::InterfaceSounds() {
    static const std::vector<std::string> kPaths = {
        "UI/sfx_vidor_brand", "UI/sfx_select",     "UI/win",        "UI/lose", "UI/sfx_back",
        "UI/sfx_retry",       "UI/sfx_song_start", "UI/sfx_unlock",
    };
    return kPaths;
}

std::vector<EffectSounds::Sound> EffectSounds::All() {
    std::vector<Sound> out;
    auto hits = LevelVariants("hit");
    for (int i = 0; i < kHitVariants; i++) out.push_back({hits[static_cast<size_t>(i)], Hit(i)});
    auto explosions = LevelVariants("explosion");
    for (int i = 0; i < kExplosionVariants; i++)
        out.push_back({explosions[static_cast<size_t>(i)], Explosion(i)});
    const auto& ui = InterfaceSounds();
    // Entry i makes the sound for path i of InterfaceSounds. The loop runs over the paths, so a
    // path added without a function here would read past the end of this array.
    AudioBus (*makers[])() = {Brand, Select, Win, Lose, Back, Retry, SongStart, Unlock};
    for (size_t i = 0; i < ui.size(); i++) out.push_back({ui[i], makers[i]()});
    return out;
}

}  // namespace Content

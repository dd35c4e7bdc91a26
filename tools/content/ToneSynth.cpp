/*
 * Renders one note sample by sample: the unison oscillators and the sub-octave are summed,
 * filtered, saturated and scaled by the envelope, then added to the bus and, as mono, to the
 * sends. No voice state survives the call, but each note draws its start phases from the caller's
 * rng, so the order of calls changes the sound.
 */
#include "content/ToneSynth.h"

#include <algorithm>
#include <cmath>

#include "content/SvfFilter.h"

namespace Content {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Removes the step of a discontinuity at phase 0 (band-limiting the saw and square).
float PolyBlep(float t, float dt) {
    // Only samples within one step of the wrap are touched. The correction climbs from 0 to 1 just
    // before it, then from -1 back to 0 after it; halfway through that second part it is -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Wrap(float p) { return p - std::floor(p); }

}  // namespace

void ToneSynth::Render(AudioBus& out, const Sends& sends, const Patch& p, double start, double hold,
                       float midi, float velocity, float pan, float brightness, SynthRandom& rng) {
    const float fs = static_cast<float>(out.SampleRate());
    const size_t first = static_cast<size_t>(std::llround(start * fs));
    const size_t holdFrames = static_cast<size_t>(std::max(0.0, hold) * fs);
    // The tail lasts six release times, by when exp(-6) leaves about 0.25% of the level.
    const size_t total = holdFrames + static_cast<size_t>(p.release * 6 * fs);
    const float baseHz = 440.0f * std::exp2((midi - 69.0f) / 12.0f);
    const int voices = std::max(1, p.unison);

    float phase[16], subPhase = rng.Unit(), ratio[16], panL[16], panR[16];
    for (int v = 0; v < voices && v < 16; v++) {
        // Offsets run evenly from -1 to 1: three voices get -1, 0 and 1. A lone voice is a
        // separate case because voices - 1 would be a zero divisor.
        float off = voices == 1 ? 0.0f : (static_cast<float>(v) / (voices - 1)) * 2.0f - 1.0f;
        ratio[v] = std::exp2(off * p.detuneCents / 1200.0f);
        phase[v] = rng.Unit();
        float pos = std::clamp(pan + off * p.spread, -1.0f, 1.0f);
        // Equal-power panning: the centre gives both sides 0.7071, and the squares of the two
        // gains add up to 1.
        panL[v] = std::cos((pos + 1.0f) * 0.25f * 3.14159265f);
        panR[v] = std::sin((pos + 1.0f) * 0.25f * 3.14159265f);
    }
    const int nv = std::min(voices, 16);
    // Voices with random phases add up in power, hence the square root.
    const float norm = 1.0f / std::sqrt(static_cast<float>(nv));

    SvfFilter fl, fr;
    // With keyTrack 0.5, a note an octave above 261.6 Hz raises the cutoff by a factor of 1.41.
    const float keyFactor = std::pow(baseHz / 261.6f, p.keyTrack);
    const float bright = std::exp2((std::clamp(brightness, 0.0f, 1.0f) - 1.0f) * 3.0f);
    float level = 0;        // amp envelope value
    float releaseFrom = 0;  // level when the release began
    const float sendRev = p.gain * sends.reverbAmount, sendDly = p.gain * sends.delayAmount;

    for (size_t i = 0; i < total; i++) {
        const size_t frame = first + i;
        if (frame >= out.Frames()) break;
        const float t = static_cast<float>(i) / fs;
        // Level envelope.
        if (i < holdFrames) {
            if (t < p.attack)
                level = t / p.attack;
            else
                level =
                    p.sustain + (1.0f - p.sustain) * std::exp(-(t - p.attack) / std::max(p.decay, 0.001f));
            // Tracked through the hold so that a note let go during its attack fades from the
            // level it had reached, without a jump.
            releaseFrom = level;
        } else {
            float tr = static_cast<float>(i - holdFrames) / fs;
            level = releaseFrom * std::exp(-tr / std::max(p.release, 0.001f));
            if (level < 0.0005f) break;
        }
        // The filters are retuned every 16 frames to save the costly maths. Frame 0 qualifies, so
        // Set runs before the first Process.
        if ((i & 15) == 0) {
            float env = std::exp(-t / std::max(p.envDecay, 0.001f));
            float fc = p.cutoff * keyFactor * bright * std::exp2(p.envOctaves * env);
            fl.Set(fc, p.resonance, fs);
            fr.Set(fc, p.resonance, fs);
        }
        float vib = 1.0f;
        if (p.vibratoCents > 0 && t > p.vibratoDelay) {
            float depth = std::min(1.0f, (t - p.vibratoDelay) / 0.3f) * p.vibratoCents;
            vib = std::exp2(depth * std::sin(kTwoPi * p.vibratoRate * t) / 1200.0f);
        }
        float l = 0, r = 0;
        for (int v = 0; v < nv; v++) {
            float dt = baseHz * ratio[v] * vib / fs;
            float ph = phase[v];
            float s = 0;
            if (p.saw != 0) s += p.saw * (2.0f * ph - 1.0f - PolyBlep(ph, dt));
            if (p.square != 0) {
                // A square steps up at phase 0 and down at 0.5, so the second correction is half a
                // cycle away and subtracted.
                float sq = (ph < 0.5f ? 1.0f : -1.0f) + PolyBlep(ph, dt) - PolyBlep(Wrap(ph + 0.5f), dt);
                s += p.square * sq;
            }
            phase[v] = Wrap(ph + dt);
            l += s * panL[v];
            r += s * panR[v];
        }
        l *= norm;
        r *= norm;
        if (p.sub != 0) {
            float dt = baseHz * 0.5f * vib / fs;
            float sq = (subPhase < 0.5f ? 1.0f : -1.0f) + PolyBlep(subPhase, dt) -
                       PolyBlep(Wrap(subPhase + 0.5f), dt);
            subPhase = Wrap(subPhase + dt);
            l += p.sub * sq * 0.7071f;
            r += p.sub * sq * 0.7071f;
        }
        l = fl.Process(l, SvfFilter::Mode::Low);
        r = fr.Process(r, SvfFilter::Mode::Low);
        if (p.drive > 0) {
            float k = 1.0f + p.drive;
            // Quiet signals come out about 1.5 times louder, while peaks stay under 1.5 / k, which
            // is 0.75 at drive 1.
            l = std::tanh(l * k) / k * 1.5f;
            r = std::tanh(r * k) / k * 1.5f;
        }
        const float a = level * velocity * p.gain;
        out.Add(frame, l * a, r * a);
        // The patch gain is left out here because sendRev and sendDly already contain it.
        float mono = (l + r) * 0.5f * level * velocity;
        if (sends.reverb && sendRev > 0) (*sends.reverb)[frame] += mono * sendRev;
        if (sends.delay && sendDly > 0) (*sends.delay)[frame] += mono * sendDly;
    }
}

}  // namespace Content

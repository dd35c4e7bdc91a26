/*
 * Synthesizes drum sounds sample by sample and mixes them into out_, adding a mono share of every
 * sound but the kick to send_. Hit picks a voice by instrument name, while Crash and Riser are
 * reached only by direct calls. Each voice starts with fresh filters and phases, so overlapping
 * hits share no filter state. They do draw noise from the one rng_, so changing the order of calls
 * changes the noise a hit receives.
 */
#include "content/DrumKit.h"

#include <cmath>

#include "content/SvfFilter.h"

namespace Content {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

// Rounds to the nearest frame; negative times land on frame 0, which keeps the cast to an unsigned
// type valid.
size_t DrumKit::Frame(double seconds) const {
    return static_cast<size_t>(std::llround(std::fmax(0.0, seconds) * out_.SampleRate()));
}

void DrumKit::Kick(double start, float vel) {
    const float fs = static_cast<float>(out_.SampleRate());
    const size_t first = Frame(start), n = static_cast<size_t>(KICK_LENGTH * fs);
    float phase = 0;
    SvfFilter click;
    click.Set(3500, 0.8f, fs);
    for (size_t i = 0; i < n; i++) {
        float t = static_cast<float>(i) / fs;
        // Pitch falls from 649 Hz at the onset towards 44 Hz; the 480 Hz part is nearly gone after
        // 10 ms. Because f changes every sample, phase is summed up step by step instead of being
        // computed from t.
        float f = 44.0f + 125.0f * std::exp(-t / 0.028f) + 480.0f * std::exp(-t / 0.0025f);
        phase += kTwoPi * f / fs;
        float amp = std::exp(-t / 0.22f);
        // The extra linear fade halves the level at 0.2975 s and reaches zero at 0.335 s.
        if (t > 0.26f) amp *= std::fmax(0.0f, 1.0f - (t - 0.26f) / 0.075f);  // silent before the next beat
        float body = std::sin(phase) * amp;
        float c = click.Process(rng_.Bipolar(), SvfFilter::Mode::Band) * std::exp(-t / 0.0018f) * 0.5f;
        // tanh holds the sum within 1, so the peak stays below 0.8 times vel however body and
        // click add up.
        float x = std::tanh(2.0f * (body + c)) * 0.8f * vel;
        out_.Add(first + i, x, x);
    }
}

void DrumKit::Snare(double start, float vel) {
    const float fs = static_cast<float>(out_.SampleRate());
    const size_t first = Frame(start), n = static_cast<size_t>(0.38f * fs);
    float phase = 0;
    SvfFilter hp, bp;
    hp.Set(1300, 0.7f, fs);
    bp.Set(5200, 0.6f, fs);
    // The bound on out_.Frames() cuts off a hit that runs past the end. It also covers the send_
    // index, so send_ needs at least as many entries as out_ has frames.
    for (size_t i = 0; i < n && first + i < out_.Frames(); i++) {
        float t = static_cast<float>(i) / fs;
        phase += kTwoPi * (178.0f + 70.0f * std::exp(-t / 0.015f)) / fs;
        float tone = std::sin(phase) * std::exp(-t / 0.06f) * 0.55f;
        float nz = rng_.Bipolar();
        float noise =
            (hp.Process(nz, SvfFilter::Mode::High) * 0.7f + bp.Process(nz, SvfFilter::Mode::Band) * 0.5f) *
            std::exp(-t / 0.13f);
        float x = std::tanh((tone + noise) * 1.4f) * 0.62f * vel;
        out_.Add(first + i, x * 0.97f, x);
        send_[first + i] += x * 0.3f;
    }
}

void DrumKit::Clap(double start, float vel) {
    const float fs = static_cast<float>(out_.SampleRate());
    const size_t first = Frame(start), n = static_cast<size_t>(0.4f * fs);
    SvfFilter bl, br;
    bl.Set(1350, 1.3f, fs);
    br.Set(1450, 1.3f, fs);
    for (size_t i = 0; i < n && first + i < out_.Frames(); i++) {
        float t = static_cast<float>(i) / fs;
        // Three quick slaps, then the room.
        float env = 0;
        // Taking the largest envelope instead of the sum makes each slap peak at 1. By 0.011 s the
        // first has decayed to about 0.09, so the second is heard as a new attack.
        for (float at : {0.0f, 0.011f, 0.022f})
            if (t >= at) env = std::fmax(env, std::exp(-(t - at) / 0.0045f));
        // The tail enters at 0.55 when the third slap is down to about 0.17, and then outlasts it.
        if (t >= 0.03f) env = std::fmax(env, 0.55f * std::exp(-(t - 0.03f) / 0.1f));
        // Separate noise and slightly different filter centres keep left and right from being
        // identical, which widens the clap.
        float l = bl.Process(rng_.Bipolar(), SvfFilter::Mode::Band) * env;
        float r = br.Process(rng_.Bipolar(), SvfFilter::Mode::Band) * env;
        out_.Add(first + i, l * 2.0f * vel, r * 2.0f * vel);
        send_[first + i] += (l + r) * 0.3f * vel;
    }
}

void DrumKit::Hat(double start, float vel, bool open) {
    const float fs = static_cast<float>(out_.SampleRate());
    const float decay = open ? 0.16f : 0.028f;
    const size_t first = Frame(start), n = static_cast<size_t>((open ? 0.55f : 0.12f) * fs);
    SvfFilter hp1, hp2;
    hp1.Set(7600, 0.7f, fs);
    hp2.Set(7600, 0.7f, fs);
    // A pair of detuned square partials under the noise give the metal.
    float p1 = 0, p2 = 0;
    for (size_t i = 0; i < n && first + i < out_.Frames(); i++) {
        float t = static_cast<float>(i) / fs;
        p1 += 8130.0f / fs;
        p2 += 5570.0f / fs;
        // Phases count cycles, not radians; keeping them in 0 to 1 makes the comparison with 0.5 a
        // square wave.
        p1 -= std::floor(p1);
        p2 -= std::floor(p2);
        float metal = ((p1 < 0.5f ? 1.0f : -1.0f) + (p2 < 0.5f ? 1.0f : -1.0f)) * 0.15f;
        // Two high-passes in series cut more steeply below 7600 Hz than one would.
        float x =
            hp2.Process(hp1.Process(rng_.Bipolar() + metal, SvfFilter::Mode::High), SvfFilter::Mode::High);
        float env = std::exp(-t / decay) * (open ? 0.75f : 1.0f);
        x *= env * 0.7f * vel;
        out_.Add(first + i, x * 0.8f, x);
        if (open) send_[first + i] += x * 0.15f;
    }
}

void DrumKit::Perc(double start, float vel) {
    const float fs = static_cast<float>(out_.SampleRate());
    const size_t first = Frame(start), n = static_cast<size_t>(0.08f * fs);
    float phase = 0;
    SvfFilter bp;
    bp.Set(3200, 2.0f, fs);
    for (size_t i = 0; i < n && first + i < out_.Frames(); i++) {
        float t = static_cast<float>(i) / fs;
        phase += kTwoPi * 920.0f / fs;
        float x = (std::sin(phase) * 0.6f + bp.Process(rng_.Bipolar(), SvfFilter::Mode::Band)) *
                  std::exp(-t / 0.014f) * 0.8f * vel;
        out_.Add(first + i, x, x * 0.7f);
        send_[first + i] += x * 0.2f;
    }
}

void DrumKit::Crash(double start, float vel) {
    const float fs = static_cast<float>(out_.SampleRate());
    const size_t first = Frame(start), n = static_cast<size_t>(2.6f * fs);
    SvfFilter hl, hr, bl, br;
    hl.Set(3800, 0.7f, fs);
    hr.Set(4100, 0.7f, fs);
    bl.Set(6500, 1.2f, fs);
    br.Set(7000, 1.2f, fs);
    for (size_t i = 0; i < n && first + i < out_.Frames(); i++) {
        float t = static_cast<float>(i) / fs;
        // The 2 ms ramp from zero softens the onset; at 1 ms the level is about half.
        float env = std::exp(-t / 0.9f) * (t < 0.002f ? t / 0.002f : 1.0f);
        float nl = rng_.Bipolar(), nr = rng_.Bipolar();
        float l = (hl.Process(nl, SvfFilter::Mode::High) + bl.Process(nl, SvfFilter::Mode::Band)) * env;
        float r = (hr.Process(nr, SvfFilter::Mode::High) + br.Process(nr, SvfFilter::Mode::Band)) * env;
        out_.Add(first + i, l * 0.3f * vel, r * 0.3f * vel);
        send_[first + i] += (l + r) * 0.08f * vel;
    }
}

// Swells up to end instead of starting there. When length reaches back before time 0, the whole
// sweep is squeezed into the time left; if first equals last, the loop never runs and the division
// by zero is not reached.
void DrumKit::Riser(double end, double length, float vel) {
    const float fs = static_cast<float>(out_.SampleRate());
    const double begin = std::fmax(0.0, end - length);
    const size_t first = Frame(begin), last = Frame(end);
    SvfFilter fl, fr;
    for (size_t f = first; f < last && f < out_.Frames(); f++) {
        float u = static_cast<float>(f - first) / static_cast<float>(last - first);
        // Retuning every 16 frames spares an exp2 and two Set calls per sample. The first frame
        // always qualifies, so both filters are tuned before use.
        if (((f - first) & 15) == 0) {
            // Climbs five octaves, from 300 Hz towards 9600 Hz, passing about 1700 Hz halfway.
            float fc = 300.0f * std::exp2(u * 5.0f);
            fl.Set(fc, 2.2f, fs);
            fr.Set(fc * 1.06f, 2.2f, fs);
        }
        float env = u * u * 0.32f * vel;
        float l = fl.Process(rng_.Bipolar(), SvfFilter::Mode::Band) * env;
        float r = fr.Process(rng_.Bipolar(), SvfFilter::Mode::Band) * env;
        out_.Add(f, l, r);
        send_[f] += (l + r) * 0.35f;
    }
}

// A name that matches none of these is silently ignored.
void DrumKit::Hit(std::string_view instrument, double start, float velocity) {
    if (instrument == "kick")
        Kick(start, velocity);
    else if (instrument == "snare")
        Snare(start, velocity);
    else if (instrument == "clap")
        Clap(start, velocity);
    else if (instrument == "hat")
        Hat(start, velocity, false);
    else if (instrument == "ohat")
        Hat(start, velocity, true);
    else if (instrument == "perc")
        Perc(start, velocity);
}

}  // namespace Content

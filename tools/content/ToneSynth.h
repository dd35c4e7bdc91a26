#pragma once
// A subtractive synth voice: band-limited saw and square (with a sub-octave square),
// unison copies detuned and spread across the stereo field, an ADSR on the level and a
// decaying envelope on a resonant low-pass. Bass, pads, arpeggios and leads are patches
// of it.
#include <vector>

#include "content/AudioBus.h"
#include "content/SynthRandom.h"

namespace Content {

class ToneSynth {
public:
    struct Patch {
        float saw = 1, square = 0, sub = 0;
        int unison = 1;
        float detuneCents = 0;
        float spread = 0;  // stereo width of the unison copies, 0..1
        float attack = 0.005f, decay = 0.2f, sustain = 0.7f, release = 0.1f;
        float cutoff = 2000, resonance = 0.7f;
        float envOctaves = 0, envDecay = 0.2f;  // filter envelope
        float keyTrack = 0.5f;                  // share of the note's pitch the cutoff follows
        float vibratoCents = 0, vibratoRate = 5.5f, vibratoDelay = 0.25f;
        float drive = 0;  // soft saturation after the filter
        float gain = 1;
    };

    struct Sends {
        std::vector<float>* reverb = nullptr;
        float reverbAmount = 0;
        std::vector<float>* delay = nullptr;
        float delayAmount = 0;
    };

    // Adds one note: it starts at start seconds, is held for hold seconds and then
    // released. brightness 0..1 lowers the cutoff by up to three octaves.
    static void Render(AudioBus& out, const Sends& sends, const Patch& patch, double start, double hold,
                       float midi, float velocity, float pan, float brightness, SynthRandom& rng);
};

}  // namespace Content

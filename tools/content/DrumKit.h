#pragma once
// Synthesised drums: each hit is made from sine sweeps and filtered noise and added to
// a bus at its start time, with an optional share sent to the reverb.
#include <string_view>
#include <vector>

#include "content/AudioBus.h"
#include "content/SynthRandom.h"

namespace Content {

class DrumKit {
public:
    DrumKit(AudioBus& out, std::vector<float>& reverbSend, uint64_t seed)
        : out_(out), send_(reverbSend), rng_(seed) {}

    // Length of the kick's sound: its level is back to silence after it.
    static constexpr double KICK_LENGTH = 0.34;

    void Kick(double start, float velocity);
    void Snare(double start, float velocity);
    void Clap(double start, float velocity);
    void Hat(double start, float velocity, bool open);
    void Perc(double start, float velocity);
    void Crash(double start, float velocity);
    // A noise sweep rising into `end`, lasting `length` seconds.
    void Riser(double end, double length, float velocity);

    // One of the names above ("kick", "snare", "clap", "hat", "ohat", "perc").
    void Hit(std::string_view instrument, double start, float velocity);

private:
    size_t Frame(double seconds) const;

    AudioBus& out_;
    std::vector<float>& send_;
    SynthRandom rng_;
};

}  // namespace Content

#pragma once
// A small stereo room: parallel damped comb filters into series all-pass filters per
// side, the right side tuned a little apart for width. Mono in, stereo out.
#include <cstddef>
#include <vector>

namespace Content {

class Reverb {
public:
    Reverb(int sampleRate, float roomSize, float damping);
    // Adds the reverberated send into outL and outR (wet gain applied).
    void Process(const std::vector<float>& send, std::vector<float>& stereoOut, float wet);

private:
    struct Comb {
        std::vector<float> buf;
        size_t idx = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        size_t idx = 0;
    };
    Comb combs_[2][8];
    AllPass allPasses_[2][4];
    float feedback_, damp_;
};

}  // namespace Content

/*
 * Runs a mono signal through eight parallel combs and then four all-passes in series for each
 * side, adding the result to an interleaved stereo buffer. The delay lines keep their contents
 * between calls, so a signal may be processed in consecutive pieces.
 */
#include "content/Reverb.h"

namespace Content {

Reverb::Reverb(int sampleRate, float roomSize, float damping) : feedback_(roomSize), damp_(damping) {
    static constexpr int kComb[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllPass[4] = {556, 441, 341, 225};
    // The delay lengths are given for 44100 Hz and scaled to keep their time: at 48000 Hz the
    // first left comb gets 1214 samples and the right one, 23 longer before scaling, 1239.
    const float scale = sampleRate / 44100.0f;
    for (int side = 0; side < 2; side++) {
        int spread = side * 23;
        for (int i = 0; i < 8; i++)
            combs_[side][i].buf.assign(static_cast<size_t>((kComb[i] + spread) * scale), 0.0f);
        for (int i = 0; i < 4; i++)
            allPasses_[side][i].buf.assign(static_cast<size_t>((kAllPass[i] + spread) * scale), 0.0f);
    }
}

// The output must already hold two floats per send sample.
void Reverb::Process(const std::vector<float>& send, std::vector<float>& stereoOut, float wet) {
    const size_t n = send.size();
    for (size_t f = 0; f < n; f++) {
        float in = send[f] * 0.015f;
        for (int side = 0; side < 2; side++) {
            float out = 0;
            for (Comb& c : combs_[side]) {
                float y = c.buf[c.idx];
                // A one-pole low-pass inside the feedback loop: higher damping makes the repeats
                // lose their treble faster.
                c.store = y * (1 - damp_) + c.store * damp_;
                c.buf[c.idx] = in + c.store * feedback_;
                if (++c.idx == c.buf.size()) c.idx = 0;
                out += y;
            }
            for (AllPass& a : allPasses_[side]) {
                float b = a.buf[a.idx];
                a.buf[a.idx] = out + b * 0.5f;
                if (++a.idx == a.buf.size()) a.idx = 0;
                out = b - out;
            }
            stereoOut[f * 2 + static_cast<size_t>(side)] += out * wet;
        }
    }
}

}  // namespace Content

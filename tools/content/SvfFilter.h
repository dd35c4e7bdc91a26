/*
 * Filters one sample at a time: Set derives the coefficients from cutoff and q, and Process
 * advances the two integrator states that successive calls share. Set leaves those states alone,
 * so the cutoff can move in mid-note.
 */
#pragma once
// A state-variable filter (trapezoidal integration): stable under fast cutoff sweeps,
// which the synth's filter envelopes and risers make.
#include <cmath>

namespace Content {

class SvfFilter {
public:
    enum class Mode { Low, Band, High };

    void Set(float cutoffHz, float q, float sampleRate) {
        // At 48000 Hz the cutoff stays within 10 to 21600 Hz, short of the pole tan has at half
        // the sample rate.
        float fc = std::fmin(std::fmax(cutoffHz, 10.0f), sampleRate * 0.45f);
        g_ = std::tan(3.14159265f * fc / sampleRate);
        k_ = 1.0f / std::fmax(q, 0.05f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    float Process(float v0, Mode mode) {
        float v3 = v0 - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (mode) {
            case Mode::Low:
                return v2;
            case Mode::Band:
                return v1;
            default:
                return v0 - k_ * v1 - v2;
        }
    }

private:
    float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

}  // namespace Content

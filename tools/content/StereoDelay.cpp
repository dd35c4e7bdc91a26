/*
 * Adds the echoes of a mono send onto an interleaved stereo buffer. The lines, their shared index
 * and the low-pass states outlast each call, so audio can be fed in consecutive blocks.
 */
#include "content/StereoDelay.h"

#include <algorithm>
#include <cmath>

namespace Content {

StereoDelay::StereoDelay(int sampleRate, double delaySeconds, float feedback, float toneHz)
    : feedback_(feedback), lpCoef_(1.0f - std::exp(-2.0f * 3.14159265f * toneHz / sampleRate)) {
    size_t len = std::max<size_t>(1, static_cast<size_t>(delaySeconds * sampleRate));
    left_.assign(len, 0.0f);
    right_.assign(len, 0.0f);
}

void StereoDelay::Process(const std::vector<float>& send, std::vector<float>& stereoOut, float wet) {
    for (size_t f = 0; f < send.size(); f++) {
        // Both slots are read before being overwritten, so the output lags by exactly left_.size()
        // frames.
        float l = left_[idx_], r = right_[idx_];
        lpL_ += (l - lpL_) * lpCoef_;
        lpR_ += (r - lpR_) * lpCoef_;
        left_[idx_] = send[f] + lpR_ * feedback_;
        right_[idx_] = lpL_ * feedback_;
        if (++idx_ == left_.size()) idx_ = 0;
        stereoOut[f * 2] += l * wet;
        stereoOut[f * 2 + 1] += r * wet;
    }
}

}  // namespace Content

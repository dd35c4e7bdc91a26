#pragma once
// A ping-pong echo: the send enters the left line, each line feeds the other, and the
// repeats darken through a one-pole low-pass, as tape echoes do.
#include <cstddef>
#include <vector>

namespace Content {

class StereoDelay {
public:
    StereoDelay(int sampleRate, double delaySeconds, float feedback, float toneHz);
    void Process(const std::vector<float>& send, std::vector<float>& stereoOut, float wet);

private:
    std::vector<float> left_, right_;
    size_t idx_ = 0;
    float feedback_;
    float lpCoef_;
    float lpL_ = 0, lpR_ = 0;
};

}  // namespace Content

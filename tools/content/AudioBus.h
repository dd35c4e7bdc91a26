/*
 * Keeps left and right samples interleaved in one vector, so frame n lies at elements 2n and 2n +
 * 1.
 */
#pragma once
// A stereo float buffer that voices add into, frame by frame.
#include <cstddef>
#include <vector>

namespace Content {

class AudioBus {
public:
    AudioBus(size_t frames, int sampleRate) : data_(frames * 2, 0.0f), rate_(sampleRate) {}

    size_t Frames() const { return data_.size() / 2; }
    int SampleRate() const { return rate_; }
    // A frame past the end is dropped, so a voice may ring on beyond the bus; L and R make no such
    // check and need frame < Frames().
    void Add(size_t frame, float l, float r) {
        if (frame >= Frames()) return;
        data_[frame * 2] += l;
        data_[frame * 2 + 1] += r;
    }
    float& L(size_t frame) { return data_[frame * 2]; }
    float& R(size_t frame) { return data_[frame * 2 + 1]; }
    float L(size_t frame) const { return data_[frame * 2]; }
    float R(size_t frame) const { return data_[frame * 2 + 1]; }
    std::vector<float>& Interleaved() { return data_; }
    const std::vector<float>& Interleaved() const { return data_; }

private:
    std::vector<float> data_;
    int rate_;
};

}  // namespace Content

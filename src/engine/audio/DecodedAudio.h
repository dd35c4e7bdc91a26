#pragma once
// What a decoder hands back: interleaved float samples with their layout, or an
// error text when the input could not be read.
#include <string>
#include <vector>

namespace engine {

struct DecodedAudio {
    std::vector<float> samples;
    int channels = 0;
    int frequency = 0;
    std::string error;    // empty on success
    std::string warning;  // set when the input was damaged but something was read
    int decoders = 1;     // decoders that ran side by side on segments of the stream
};

}  // namespace engine

#pragma once
// 16-bit PCM RIFF/WAVE bytes of a stereo bus (or its left channel alone, as mono).
#include <cstdint>
#include <string>
#include <vector>

#include "content/AudioBus.h"

namespace Content {

class WavWriter {
public:
    static std::vector<uint8_t> Encode(const AudioBus& bus, bool mono = false);
    // Writes through a temporary file renamed over the target. False, with the reason, on failure.
    static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes,
                          std::string* error = nullptr);
};

}  // namespace Content

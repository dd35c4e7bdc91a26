#pragma once
// Reads RIFF/WAVE bytes: PCM 8 (unsigned), 16, 24 and 32-bit, IEEE float 32 and 64,
// with plain or extensible format chunks, chunks in any order. A data chunk that
// claims more bytes than there are is cut to what is present (recorders that
// were killed leave such files). Never reads past the span.
#include <cstdint>
#include <span>

#include "engine/audio/DecodedAudio.h"

namespace engine {

class WavDecoder {
public:
    static bool Looks(std::span<const uint8_t> bytes);
    static DecodedAudio Decode(std::span<const uint8_t> bytes);
};

}  // namespace engine

#pragma once
// Decodes an Ogg Vorbis stream held in memory (stb_vorbis).
#include <cstdint>
#include <span>

#include "engine/audio/DecodedAudio.h"

namespace engine {

class VorbisDecoder {
public:
    static bool Looks(std::span<const uint8_t> bytes);
    // A long stream is decoded in segments side by side on up to `threads` threads (0: as
    // many as the machine has); the samples are the same as from one decode from the start.
    static DecodedAudio Decode(std::span<const uint8_t> bytes, int threads = 0);
};

}  // namespace engine

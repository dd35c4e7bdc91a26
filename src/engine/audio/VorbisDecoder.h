#pragma once
// Decodes an Ogg Vorbis stream held in memory (stb_vorbis).
#include <cstdint>
#include <span>

#include "engine/audio/DecodedAudio.h"

namespace engine {

class VorbisDecoder {
public:
    static bool Looks(std::span<const uint8_t> bytes);
    static DecodedAudio Decode(std::span<const uint8_t> bytes);
};

}  // namespace engine

#pragma once
// Ogg Vorbis bytes of a bus, encoded with libvorbisenc at a variable bit rate. The
// encoder is deterministic and the stream's serial number is given, so the same
// samples always give the same bytes. Decoders trim the last page to the bus's exact
// length (its granule position), so the decoded clip is as long as the bus.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/AudioBus.h"

namespace Content {

class OggWriter {
public:
    struct Options {
        float quality = 0.4f;  // -0.1 .. 1 (about 128 kbit/s stereo at 0.4)
        bool mono = false;     // one channel, the two mixed
        uint32_t serial = 1;   // the Ogg stream's serial number
    };

    // Null, with the reason, when the encoder refuses the settings or the bus is empty.
    static std::optional<std::vector<uint8_t>> Encode(const AudioBus& bus, const Options& options,
                                                      std::string* error = nullptr);
};

}  // namespace Content

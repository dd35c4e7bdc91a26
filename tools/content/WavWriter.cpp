/*
 * Lays out a bus as a complete WAV image in memory, a 44-byte header and then the samples, and
 * passes finished bytes to FileWriter for the disk. Numbers go out byte by byte, lowest first, as
 * RIFF wants, whatever the machine's own byte order.
 */
#include "content/WavWriter.h"

#include <cmath>

#include "content/FileWriter.h"

namespace Content {

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> WavWriter::Encode(const AudioBus& bus, bool mono) {
    const uint16_t channels = mono ? 1 : 2;
    const uint32_t rate = static_cast<uint32_t>(bus.SampleRate());
    const uint32_t dataBytes = static_cast<uint32_t>(bus.Frames() * channels * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // This size leaves out the RIFF tag and the size field itself: 44 - 8 = 36.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * 2);
    Put16(b, static_cast<uint16_t>(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    auto sample = [&](float x) {
        float c = std::fmin(1.0f, std::fmax(-1.0f, x));
        // Clamping first keeps the result within -32767 to 32767; an unclamped 1.5 would not fit
        // in 16 bits.
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    };
    for (size_t f = 0; f < bus.Frames(); f++) {
        sample(bus.L(f));
        if (!mono) sample(bus.R(f));
    }
    return b;
}

bool WavWriter::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    return FileWriter::Write(path, bytes, error);
}

}  // namespace Content

#pragma once
// One Ogg Vorbis decoder over bytes held in memory, positioned anywhere in the stream: what a
// streamed clip plays from, a block at a time. Seeks are sample-accurate (the decoder primes
// the overlap with the packet before), so the frames read after a seek are those a decode from
// the start gives there. More than two channels are folded to two, as VorbisDecoder does.
//
// Opening allocates everything the decoder needs; seeking and decoding allocate nothing (the
// decoder's scratch is on the stack), so both may run on the audio thread. The bytes must
// outlive the stream. Over a file section the decoder reads through a stream of its own; a
// block's decode then also reads that block's bytes from the file (page cache, mostly).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct stb_vorbis;

namespace engine {

class FileSection;

class VorbisStream {
public:
    // Null (and the reason) when the bytes are not a readable Vorbis stream.
    static std::unique_ptr<VorbisStream> Open(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // The same over a section of a file, read as it decodes.
    static std::unique_ptr<VorbisStream> Open(const FileSection& section, std::string* error = nullptr);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int Channels() const { return outChannels_; }  // 1 or 2
    int Frequency() const { return frequency_; }
    // The length the stream announces (the granule of its last page); 0 when the bytes could
    // not hold it (a damaged last page), which a whole decode then has to find.
    uint64_t TrustedLength() const { return trustedLength_; }

    // Puts the next decoded frame at `frame`. False when the decoder cannot get there.
    bool Seek(uint64_t frame);
    // Decodes up to `frames` frames into dst (interleaved, Channels() a frame); the frames
    // decoded, fewer at the end of the stream or at damage.
    uint64_t Decode(float* dst, uint64_t frames);
    // Whether the last decode met damage rather than the end.
    bool Damaged() const;

private:
    VorbisStream() = default;
    static std::unique_ptr<VorbisStream> Finish(stb_vorbis* v, uint64_t byteCount, std::string* error);

    stb_vorbis* v_ = nullptr;
    int channels_ = 0;
    int outChannels_ = 0;
    int frequency_ = 0;
    uint64_t trustedLength_ = 0;
    bool fresh_ = true;
    std::vector<float> fold_;  // room for one chunk of every channel, when folding
};

}  // namespace engine

#pragma once
// What one voice plays a streamed clip from: its own decoder and a few decoded blocks of the
// clip around the play position. Made on the main thread when the voice takes the clip, then
// used by the audio thread alone until the mixer has let go of it (AudioSystem frees it after
// that, as it does clips).
//
// The mixer reads frames through Read, which decodes a block that is not there yet (after a
// seek, a loop or a jump); after each buffer Prefetch decodes the block after the play position
// ahead of time, so a voice playing straight through finds every block decoded before it needs
// it. Neither allocates, locks nor logs: one decode of a block is the most either does.
// Frames the stream cannot decode (damage) read as silence.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/VorbisStream.h"

namespace engine {

class ClipStream {
public:
    static constexpr int kBlockFrames = 8192;
    static constexpr int kBlocks = 4;

    // Null when the bytes cannot be read. `frames` is the clip's length; the bytes must outlive
    // the stream.
    static std::unique_ptr<ClipStream> Open(std::span<const uint8_t> bytes, int64_t frames);
    // The same over a file section; the stream reads the file through a handle of its own.
    static std::unique_ptr<ClipStream> Open(const FileSection& section, int64_t frames);

    int Channels() const { return channels_; }
    // Audio thread: copies frames [first, first + count), which lie inside the clip, to dst
    // (interleaved, Channels() a frame).
    void Read(int64_t first, int count, float* dst);
    // Audio thread: decodes the block holding `position` when it is missing, else the block
    // after it (the first block when a looping clip wraps there). At most one block a call.
    void Prefetch(int64_t position, bool loop);

    // Blocks decoded and seeks made so far (tests and measurements).
    int64_t BlocksDecoded() const { return blocksDecoded_; }
    int64_t Seeks() const { return seeks_; }

private:
    struct Block {
        int64_t index = -1;  // block number held, -1 for none
        uint64_t used = 0;   // read counter at its last use
    };

    ClipStream(std::unique_ptr<VorbisStream> decoder, int64_t frames);
    Block& Fetch(int64_t index);
    float* BlockData(const Block& b) {
        return data_.data() + static_cast<size_t>(&b - blocks_) * kBlockFrames * channels_;
    }

    std::unique_ptr<VorbisStream> decoder_;
    const int64_t frames_;
    const int channels_;
    int64_t decoderAt_ = 0;  // the frame the decoder delivers next; -1 when unknown
    Block blocks_[kBlocks];
    std::vector<float> data_;
    uint64_t uses_ = 0;
    int64_t blocksDecoded_ = 0;
    int64_t seeks_ = 0;
};

}  // namespace engine

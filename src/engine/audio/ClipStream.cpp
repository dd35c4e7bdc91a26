/*
 * Serves a clip's frames from a small cache of decoded Vorbis blocks, replacing the least recently
 * used. Read and Prefetch both get blocks through Fetch, the one place that moves the decoder.
 * decoderAt_ remembers where the decoder stands, so blocks fetched in order need no seek.
 */
#include "engine/audio/ClipStream.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::unique_ptr<ClipStream> ClipStream::Open(std::span<const uint8_t> bytes, int64_t frames) {
    auto decoder = VorbisStream::Open(bytes);
    if (!decoder || frames < 0) return nullptr;
    return std::unique_ptr<ClipStream>(new ClipStream(std::move(decoder), frames));
}

std::unique_ptr<ClipStream> ClipStream::Open(const FileSection& section, int64_t frames) {
    auto decoder = VorbisStream::Open(section);
    if (!decoder || frames < 0) return nullptr;
    return std::unique_ptr<ClipStream>(new ClipStream(std::move(decoder), frames));
}

// channels_ reads the member decoder_, since the parameter has already been moved from; this
// relies on decoder_ being declared first. data_ gets its full size here, 65536 floats for stereo,
// so later reads never allocate.
ClipStream::ClipStream(std::unique_ptr<VorbisStream> decoder, int64_t frames)
    : decoder_(std::move(decoder)),
      frames_(frames),
      channels_(decoder_->Channels()),
      data_(static_cast<size_t>(kBlocks) * kBlockFrames * channels_) {}

ClipStream::Block& ClipStream::Fetch(int64_t index) {
    ++uses_;
    Block* victim = &blocks_[0];
    for (Block& b : blocks_) {
        if (b.index == index) {
            b.used = uses_;
            return b;
        }
        // Blocks never filled have used 0 and are therefore taken before any block in use.
        if (b.used < victim->used) victim = &b;
    }
    const int64_t first = index * kBlockFrames;
    // The last block may be short: in a clip of 20000 frames, block 2 starts at 16384 and wants
    // 3616.
    const int64_t want = std::min<int64_t>(kBlockFrames, frames_ - first);
    float* dst = BlockData(*victim);
    int64_t got = 0;
    if (decoderAt_ != first) {
        ++seeks_;
        decoderAt_ = decoder_->Seek(static_cast<uint64_t>(first)) ? first : -1;
    }
    if (decoderAt_ == first && want > 0) {
        got = static_cast<int64_t>(decoder_->Decode(dst, static_cast<uint64_t>(want)));
        // After a short decode the position is unknown, and -1 forces a seek next time.
        decoderAt_ = got == want ? first + got : -1;
    }
    // Overwrites what the slot's previous block left behind the decoded frames.
    if (got < kBlockFrames)
        std::memset(dst + got * channels_, 0,
                    static_cast<size_t>(kBlockFrames - got) * channels_ * sizeof(float));
    ++blocksDecoded_;
    // Recorded even when decoding failed, so a damaged block stays cached as silence instead of
    // being retried on each read.
    victim->index = index;
    victim->used = uses_;
    return *victim;
}

void ClipStream::Read(int64_t first, int count, float* dst) {
    while (count > 0) {
        const int64_t index = first / kBlockFrames;
        const int64_t offset = first - index * kBlockFrames;
        // Cuts the run at the block's edge: 500 frames from 8000 take 192 from block 0, then 308
        // from block 1.
        const int run = static_cast<int>(std::min<int64_t>(count, kBlockFrames - offset));
        const Block& b = Fetch(index);
        std::memcpy(dst, BlockData(b) + offset * channels_,
                    static_cast<size_t>(run) * channels_ * sizeof(float));
        dst += static_cast<size_t>(run) * channels_;
        first += run;
        count -= run;
    }
}

void ClipStream::Prefetch(int64_t position, bool loop) {
    if (frames_ <= 0) return;
    const int64_t current = std::clamp<int64_t>(position, 0, frames_ - 1) / kBlockFrames;
    int64_t next = current + 1;
    // With 20000 frames, block 3 would start at 24576, past the end, so a loop wants block 0 next
    // and a single play nothing.
    if (next * kBlockFrames >= frames_) next = loop ? 0 : -1;
    for (int64_t want : {current, next}) {
        if (want < 0) continue;
        bool held = false;
        for (const Block& b : blocks_) held = held || b.index == want;
        if (held) continue;
        Fetch(want);
        return;
    }
}

}  // namespace engine

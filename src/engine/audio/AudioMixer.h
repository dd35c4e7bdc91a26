#pragma once
// The audio-thread half of the sound engine. The device calls Render for every
// buffer; everything else reaches the mixer as commands pushed from the main
// thread through a lock-free ring, applied at the start of the next buffer. The
// render path neither allocates, frees, locks nor logs.
//
// What the audio thread tells the main thread goes back through atomics: the
// frame count and device time of the last buffer (a seqlock, for the audio
// clock), each voice's position, which play of a voice ran to its end, and the
// serial of the last command applied. Clip samples are read through raw pointers;
// the main thread keeps each clip alive until the mixer has applied the command
// that let go of it (see AudioSystem).
//
// Voices play a clip from a position, optionally from a scheduled output frame
// (sample-accurate; a frame already past starts at the start of the next
// buffer), at a pitch that also carries the clip-rate to mixer-rate ratio; a clip
// whose rate differs from the mixer's is resampled as it is read (4-point cubic
// interpolation). Gains ramp over one buffer when they change, so volume fades
// do not click.
//
// A voice of a streamed clip reads its frames through its ClipStream instead of a
// pointer into the clip, a run at a time through a scratch buffer, with the same
// arithmetic as a decoded clip, so both sound the same to the last bit; after each
// buffer its stream decodes the block ahead of the play position.
#include <atomic>
#include <cstdint>

#include "engine/audio/SpscQueue.h"

namespace engine {

class ClipStream;

class AudioMixer {
public:
    static constexpr int kMaxVoices = 256;
    static constexpr int kMaxGroups = 16;
    static constexpr int kChannels = 2;
    static constexpr int64_t kStartNow = INT64_MIN;

    enum class Op : uint8_t {
        SetClip,  // samples (or stream), frames, channels, rate; stops the voice
        Play,     // frame: output frame to start at (kStartNow: next buffer); value: clip position
        Stop,     // stops and rewinds
        Pause,
        Resume,
        Seek,            // value: clip position in frames
        SetStart,        // frame: new start frame of a voice that has not begun sounding
        SetVolume,       // value: linear gain (0 when muted)
        SetPan,          // value: -1 left .. 1 right
        SetPitch,        // value: playback speed factor
        SetLoop,         // index: 0 or 1
        SetGroup,        // index: group
        SetGroupGain,    // target: group, value: linear gain
        SetGroupParent,  // target: group, index: parent group (-1 for a root)
    };

    struct Command {
        Op op = Op::Stop;
        int32_t target = 0;  // voice or group
        int32_t index = 0;
        int32_t channels = 0;
        int32_t rate = 0;
        uint64_t serial = 0;
        const float* samples = nullptr;
        ClipStream* stream = nullptr;  // a streamed clip's reader, instead of samples
        int64_t frames = 0;
        int64_t frame = 0;
        double value = 0;
    };

    // The last buffer handed out: frames handed before it, the device time when it
    // was asked for, and its length.
    struct ClockSample {
        int64_t framesBefore = 0;
        int64_t ticks = 0;
        int32_t frames = 0;
    };

    explicit AudioMixer(int sampleRate, size_t commandCapacity = 4096);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return sampleRate_; }

    // Main thread. False when the ring is full; the caller keeps the command.
    bool Push(const Command& c) { return commands_.Push(c); }

    // Audio thread: mixes `frames` frames of interleaved stereo into out (which it
    // overwrites). `ticks` is the device's time of this call. A null out mixes nothing
    // and moves every voice and the clock on just as mixing would (a device nobody hears).
    void Render(float* out, int frames, int64_t ticks);

    // Any thread.
    bool ReadClock(ClockSample& out) const;  // false before the first buffer
    uint64_t AppliedSerial() const { return appliedSerial_.load(std::memory_order_acquire); }
    double PublishedPosition(int voice) const {
        return published_[voice].position.load(std::memory_order_acquire);
    }
    // The serial of the Play command whose playback last ran off the clip's end.
    uint64_t EndedPlay(int voice) const {
        return published_[voice].endedPlay.load(std::memory_order_acquire);
    }
    int64_t FramesRendered() const { return framesRenderedPublic_.load(std::memory_order_acquire); }

private:
    static constexpr int kStageFrames = 2048;

    struct Voice {
        const float* samples = nullptr;
        ClipStream* stream = nullptr;
        int64_t frames = 0;
        int channels = 1;
        double rateRatio = 1;  // clip rate / mixer rate
        bool active = false;   // playing or waiting for its start frame
        bool started = false;
        bool paused = false;
        bool loop = false;
        bool haveGains = false;
        int64_t startFrame = kStartNow;
        double position = 0;  // clip frames
        float volume = 1, pan = 0, pitch = 1;
        int group = 0;
        float gainL = 0, gainR = 0;  // what the last buffer ended on
        uint64_t playSerial = 0;
    };
    struct Group {
        float gain = 1;
        int parent = -1;
    };
    struct alignas(64) Published {
        std::atomic<double> position{0};
        std::atomic<uint64_t> endedPlay{0};
    };

    void Apply(const Command& c);
    void MixVoice(int index, Voice& v, float* out, int frames, int64_t bufferStart, const float* groupGain);
    void End(int index, Voice& v);
    // The streamed voice's frames of one buffer; true when the clip ran out.
    bool MixStreamed(Voice& v, float* o, int n, double step, float& gl, float& gr, float dl, float dr);
    // Frames [first, first + count) of a streamed clip into stage_, read as the decoded
    // clip's would be: wrapped when looping, silence outside it otherwise.
    void Stage(const Voice& v, int64_t first, int count);

    const int sampleRate_;
    SpscQueue<Command> commands_;
    Voice voices_[kMaxVoices];
    Group groups_[kMaxGroups];
    Published published_[kMaxVoices];
    float stage_[kStageFrames * kChannels];
    int64_t framesRendered_ = 0;
    uint64_t lastSerial_ = 0;
    std::atomic<uint64_t> appliedSerial_{0};
    std::atomic<int64_t> framesRenderedPublic_{0};

    // Seqlock over the clock sample: odd while the audio thread writes it.
    std::atomic<uint32_t> clockSeq_{0};
    std::atomic<int64_t> clockFramesBefore_{0};
    std::atomic<int64_t> clockTicks_{0};
    std::atomic<int32_t> clockFrames_{0};
};

}  // namespace engine

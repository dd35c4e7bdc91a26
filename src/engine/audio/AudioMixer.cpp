/*
 * Turns queued commands and active voices into one buffer of interleaved stereo per Render call.
 * Render publishes the clock sample, drains the command ring through Apply, folds the group gains,
 * and lets MixVoice add each active voice to the output. It then clamps the sum, has streams
 * decode ahead, and publishes positions and the applied serial last. MixVoice chooses between a
 * straight copy and cubic resampling. Streamed voices go to MixStreamed, which works on frames
 * placed in the shared scratch buffer stage_. Voices, groups and stage_ have no lock, so Render
 * must not run on two threads at once.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/ClipStream.h"

namespace engine {
namespace {

// 4-point cubic (Catmull-Rom) through x[-1], x[0], x[1], x[2] at t in [0, 1).
inline float Cubic(float xm1, float x0, float x1, float x2, float t) {
    // The curve passes through x0 at t = 0 and heads for x1 at t = 1, so neighbouring segments
    // join. For the samples 0, 0, 1, 1 at t = 0.5 the coefficients are 0.5, 1.5 and -1, and the
    // result is 0.5.
    float c1 = 0.5f * (x1 - xm1);
    float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

// A sample at any index: wrapped for a looping clip, silence beyond the ends otherwise.
inline float Fetch(const float* s, int64_t len, int ch, int64_t i, int c, bool loop) {
    if (i >= 0 && i < len) return s[i * ch + c];
    if (!loop) return 0.0f;
    // The remainder keeps the sign of i, hence the correction below: with len 100, -1 stays -1 and
    // becomes 99, while 101 becomes 1. len must be above zero, which MixVoice checks before
    // mixing.
    i %= len;
    if (i < 0) i += len;
    return s[i * ch + c];
}

inline float Interpolate(const float* s, int64_t len, int ch, int64_t i, int c, float t, bool loop) {
    // Away from the edges all four neighbours lie inside the clip and are read directly. With len
    // 10 that holds for i from 1 to 7; other positions take the checked reads below.
    if (i >= 1 && i + 2 < len) {
        const float* p = s + i * ch + c;
        return Cubic(p[-ch], p[0], p[ch], p[2 * ch], t);
    }
    return Cubic(Fetch(s, len, ch, i - 1, c, loop), Fetch(s, len, ch, i, c, loop),
                 Fetch(s, len, ch, i + 1, c, loop), Fetch(s, len, ch, i + 2, c, loop), t);
}

// Adds `run` frames of src (mono or stereo) to the stereo dst under a gain ramped one step
// a frame: the decoded and the streamed voices share it, so they stay sample-identical.
inline void AddRamped(float* dst, const float* src, int run, int ch, float& gl, float& gr, float dl,
                      float dr) {
    if (ch == 1) {
        for (int k = 0; k < run; ++k) {
            // The gain steps before it is used, so the last frame of the ramp lands on the target:
            // from 0 to 1 over 4 frames gives 0.25, 0.5, 0.75, 1. gl and gr are references so that
            // a buffer mixed in several runs continues one ramp.
            gl += dl;
            gr += dr;
            dst[2 * k] += src[k] * gl;
            dst[2 * k + 1] += src[k] * gr;
        }
    } else {
        for (int k = 0; k < run; ++k) {
            gl += dl;
            gr += dr;
            dst[2 * k] += src[2 * k] * gl;
            dst[2 * k + 1] += src[2 * k + 1] * gr;
        }
    }
}

// A position at or past the clip's end: a looping voice wraps it; false when a one-shot voice
// has ended there.
inline bool WrapAtEnd(int64_t& p, int64_t len, bool loop) {
    if (p < len) return true;
    if (!loop) return false;
    p %= len;
    return true;
}
inline bool WrapAtEnd(double& p, double len, bool loop) {
    if (p < len) return true;
    if (!loop) return false;
    // Keeps the fraction, so the resampling phase survives the loop point: 100.25 in a clip of 100
    // frames becomes 0.25. A remainder also copes with a step longer than the clip, where one
    // subtraction would not.
    p = std::fmod(p, len);
    return true;
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate, size_t commandCapacity)
    : sampleRate_(sampleRate), commands_(commandCapacity) {}

bool AudioMixer::ReadClock(ClockSample& out) const {
    for (;;) {
        uint32_t s1 = clockSeq_.load();
        if (s1 == 0) return false;
        // An odd count means Render is between its two sequence stores, so the values may be a mix
        // of two buffers.
        if (s1 & 1) continue;
        // Sequentially consistent throughout: three loads per read, no fences.
        out.framesBefore = clockFramesBefore_.load();
        out.ticks = clockTicks_.load();
        out.frames = clockFrames_.load();
        // An unchanged even count shows that the three values belong to the same buffer; otherwise
        // the round is repeated and out is overwritten.
        if (clockSeq_.load() == s1) return true;
    }
}

void AudioMixer::Render(float* out, int frames, int64_t ticks) {
    // Nothing is consumed or published for an empty request. This also keeps the divisor of the
    // gain ramp in MixVoice above zero.
    if (frames <= 0) return;
    // A relaxed load is enough because Render is the one writer of this counter. It goes odd
    // before the three stores and even after them, for example 0, 1, 2.
    uint32_t seq = clockSeq_.load(std::memory_order_relaxed);
    clockSeq_.store(seq + 1);
    clockFramesBefore_.store(framesRendered_);
    clockTicks_.store(ticks);
    clockFrames_.store(frames);
    clockSeq_.store(seq + 2);

    Command c;
    // Commands take effect in push order at the buffer boundary. The serial is just noted here,
    // since the main thread may act on it only once this buffer is mixed.
    while (commands_.Pop(c)) {
        Apply(c);
        lastSerial_ = c.serial;
    }

    if (out) std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);

    // Groups are added after their parents, so one pass in index order folds the tree.
    float groupGain[kMaxGroups];
    // A parent index that is not below the group's own counts as no parent, so an unset groupGain
    // entry is not read. A group at 0.5 under a parent at 0.5 ends up at 0.25.
    for (int g = 0; g < kMaxGroups; ++g) {
        int p = groups_[g].parent;
        groupGain[g] = groups_[g].gain * (p >= 0 && p < g ? groupGain[p] : 1.0f);
    }

    // framesRendered_ is raised only after mixing, so here it is still the output frame number of
    // this buffer's first frame, which scheduled starts are measured against.
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[i];
        if (v.active) MixVoice(i, v, out, frames, framesRendered_, groupGain);
    }

    if (out)
        for (size_t i = 0, n = static_cast<size_t>(frames) * kChannels; i < n; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);

    // Decoding ahead comes after the mix, so a buffer never waits for a block it does not need.
    // With no output nothing is read: a stream decodes what it is asked for when it is.
    if (out)
        for (Voice& v : voices_)
            if (v.stream && v.active) v.stream->Prefetch(static_cast<int64_t>(v.position), v.loop);

    // Relaxed stores suffice: the release store of the applied serial below makes them visible to
    // a reader that acquires that serial first.
    for (int i = 0; i < kMaxVoices; ++i)
        published_[i].position.store(voices_[i].position, std::memory_order_relaxed);
    framesRendered_ += frames;
    framesRenderedPublic_.store(framesRendered_, std::memory_order_release);
    // Stored last because the main thread frees retired clips and streams by it. Once it reads a
    // serial here, the mixer has finished the buffer in which that command was applied and has
    // dropped the old pointers.
    appliedSerial_.store(lastSerial_, std::memory_order_release);
}

void AudioMixer::Apply(const Command& c) {
    // Group commands are sorted out first because their target is a group index with a smaller
    // range than a voice index. A target out of range is ignored, yet its serial still counts as
    // applied.
    if (c.op == Op::SetGroupGain || c.op == Op::SetGroupParent) {
        if (c.target < 0 || c.target >= kMaxGroups) return;
        Group& g = groups_[c.target];
        if (c.op == Op::SetGroupGain)
            g.gain = static_cast<float>(c.value);
        else
            g.parent = c.index;
        return;
    }
    if (c.target < 0 || c.target >= kMaxVoices) return;
    Voice& v = voices_[c.target];
    switch (c.op) {
        case Op::SetClip:
            v.samples = c.samples;
            v.stream = c.stream;
            // With neither samples nor a stream the length is zero, and Play will leave the voice
            // inactive.
            v.frames = c.samples || c.stream ? c.frames : 0;
            v.channels = c.channels == 2 ? 2 : 1;
            // Clip frames per output frame at pitch 1: a 44100 Hz clip in a 48000 Hz mixer gives
            // 0.91875. A rate of zero or less is played as if it matched the mixer.
            v.rateRatio = c.rate > 0 ? static_cast<double>(c.rate) / sampleRate_ : 1.0;
            v.active = v.started = v.paused = false;
            v.position = 0;
            break;
        case Op::Play:
            v.active = v.samples != nullptr || v.stream != nullptr;
            v.started = false;
            v.paused = false;
            // Makes MixVoice begin at the target gain instead of ramping from whatever the
            // previous play ended on.
            v.haveGains = false;
            v.startFrame = c.frame;
            // A position equal to the length is allowed: a one-shot voice then ends without
            // sounding, and a looping one wraps to frame 0.
            v.position = std::clamp(c.value, 0.0, static_cast<double>(v.frames));
            // Kept so that End can tell the main thread which play finished.
            v.playSerial = c.serial;
            break;
        case Op::Stop:
            v.active = v.started = v.paused = false;
            v.position = 0;
            break;
        case Op::Pause:
            v.paused = true;
            break;
        case Op::Resume:
            v.paused = false;
            v.haveGains = false;
            break;
        case Op::Seek:
            v.position = std::clamp(c.value, 0.0, static_cast<double>(v.frames));
            break;
        case Op::SetStart:
            // Once the voice is sounding its start can no longer move, so a late command is
            // dropped.
            if (v.active && !v.started) v.startFrame = c.frame;
            break;
        case Op::SetVolume:
            v.volume = static_cast<float>(c.value);
            break;
        case Op::SetPan:
            v.pan = static_cast<float>(std::clamp(c.value, -1.0, 1.0));
            break;
        case Op::SetPitch:
            v.pitch = static_cast<float>(c.value);
            break;
        case Op::SetLoop:
            v.loop = c.index != 0;
            break;
        case Op::SetGroup:
            // The clamp keeps the groupGain lookup in MixVoice inside its array.
            v.group = std::clamp(c.index, 0, kMaxGroups - 1);
            break;
        default:
            break;
    }
}

// Called when playback runs out, not for a Stop command, so endedPlay reports natural ends.
// Storing the play's serial instead of a flag lets the main thread ignore the end of a play it has
// since replaced.
void AudioMixer::End(int index, Voice& v) {
    v.active = v.started = false;
    v.position = 0;
    published_[index].endedPlay.store(v.playSerial, std::memory_order_release);
}

void AudioMixer::MixVoice(int index, Voice& v, float* out, int frames, int64_t bufferStart,
                          const float* groupGain) {
    // Checked before the start frame, so a scheduled voice does not begin while paused. If its
    // frame passes meanwhile, it starts with the first buffer after Resume.
    if (v.paused) return;
    int offset = 0;
    if (!v.started) {
        if (v.startFrame != kStartNow) {
            // A start beyond this buffer leaves the voice waiting. Otherwise the offset places it
            // to the sample: with a buffer starting at frame 1024, a start at 1500 leaves the
            // first 476 frames untouched. A frame already past keeps offset 0.
            if (v.startFrame >= bufferStart + frames) return;
            if (v.startFrame > bufferStart) offset = static_cast<int>(v.startFrame - bufferStart);
        }
        v.started = true;
    }
    const int64_t len = v.frames;
    // The length test covers looping voices too, because the wrapping code divides by the length.
    if (len <= 0 || (!v.loop && v.position >= static_cast<double>(len))) {
        End(index, v);
        return;
    }
    const double step = static_cast<double>(v.pitch) * v.rateRatio;
    // Written as a negation so that NaN is caught as well as zero and negative steps.
    if (!(step > 0.0)) return;  // pitch 0 holds the voice where it is, silent

    // Balance pan: the centre leaves both channels at full gain.
    const float g = v.volume * groupGain[v.group];
    // Pan only lowers the opposite side: at 0.25 the left gain is scaled by 0.75 and the right
    // stays whole.
    const float targetL = g * (v.pan > 0 ? 1.0f - v.pan : 1.0f);
    const float targetR = g * (v.pan < 0 ? 1.0f + v.pan : 1.0f);
    if (!v.haveGains) {
        v.gainL = targetL;
        v.gainR = targetR;
        v.haveGains = true;
    }
    const int n = frames - offset;
    // n is at least 1 here, because a start offset is always smaller than frames.
    const float dl = (targetL - v.gainL) / n;
    const float dr = (targetR - v.gainR) / n;
    float gl = v.gainL, gr = v.gainR;
    float* o = out ? out + static_cast<size_t>(offset) * kChannels : nullptr;
    // Null for a streamed voice. The branches that use it read samples only when o is set, and a
    // streamed voice with output goes to MixStreamed instead.
    const float* s = v.samples;
    const int ch = v.channels;
    bool ended = false;

    // With no output wanted (o null) the position moves exactly as mixing would move it.
    if (o && v.stream) {
        ended = MixStreamed(v, o, n, step, gl, gr, dl, dr);
    } else if (step == 1.0 && v.position == std::floor(v.position)) {
        // Same rate, whole-sample position: straight copy.
        int64_t p = static_cast<int64_t>(v.position);
        int i = 0;
        while (i < n) {
            if (!WrapAtEnd(p, len, v.loop)) {
                ended = true;
                break;
            }
            // The run stops at the buffer's end or the clip's end, whichever is nearer. With 512
            // frames to fill and 100 left in a looping clip, 100 are copied, p wraps to 0, and the
            // copy goes on from there.
            int run = static_cast<int>(std::min<int64_t>(n - i, len - p));
            if (o) AddRamped(o + static_cast<size_t>(i) * kChannels, s + p * ch, run, ch, gl, gr, dl, dr);
            i += run;
            p += run;
        }
        // Tested again after the loop so that a voice reaching its end exactly on the last frame
        // ends in this buffer, and a looping position is stored already wrapped.
        if (!WrapAtEnd(p, len, v.loop)) ended = true;
        v.position = static_cast<double>(p);
    } else {
        const double dlen = static_cast<double>(len);
        double pos = v.position;
        for (int i = 0; i < n; ++i) {
            if (!WrapAtEnd(pos, dlen, v.loop)) {
                ended = true;
                break;
            }
            if (o) {
                // The whole part picks the frame and the rest is the blend: 10.75 reads between
                // frames 10 and 11 at t = 0.75.
                int64_t ip = static_cast<int64_t>(pos);
                float t = static_cast<float>(pos - static_cast<double>(ip));
                gl += dl;
                gr += dr;
                float l = Interpolate(s, len, ch, ip, 0, t, v.loop);
                float r = ch == 1 ? l : Interpolate(s, len, ch, ip, 1, t, v.loop);
                o[2 * i] += l * gl;
                o[2 * i + 1] += r * gr;
            }
            pos += step;
        }
        if (!WrapAtEnd(pos, dlen, v.loop)) ended = true;
        v.position = pos;
    }
    // The exact targets are stored, not the summed gl and gr, so rounding does not build up from
    // buffer to buffer.
    v.gainL = targetL;
    v.gainR = targetR;
    if (ended) End(index, v);
}

}  // namespace engine

namespace engine {

// Fills stage_ piece by piece, splitting where the range crosses a clip edge. For a looping clip
// of 100 frames, first 98 and count 6 read frames 98 to 99, then 0 to 3. The caller must keep
// count within kStageFrames.
void AudioMixer::Stage(const Voice& v, int64_t first, int count) {
    const int64_t len = v.frames;
    const int ch = v.stream->Channels();
    int filled = 0;
    while (filled < count) {
        int64_t index = first + filled;
        int run;
        if (index >= 0 && index < len) {
            run = static_cast<int>(std::min<int64_t>(count - filled, len - index));
            v.stream->Read(index, run, stage_ + static_cast<size_t>(filled) * ch);
        } else if (v.loop) {
            index %= len;
            if (index < 0) index += len;
            run = static_cast<int>(std::min<int64_t>(count - filled, len - index));
            v.stream->Read(index, run, stage_ + static_cast<size_t>(filled) * ch);
        } else {
            // Ahead of the clip the silence lasts only up to frame 0, after which real frames
            // follow; past the end it fills the rest.
            run = index < 0 ? static_cast<int>(std::min<int64_t>(count - filled, -index)) : count - filled;
            std::memset(stage_ + static_cast<size_t>(filled) * ch, 0,
                        static_cast<size_t>(run) * ch * sizeof(float));
        }
        filled += run;
    }
}

// The decoded paths of MixVoice, step for step, over frames staged a run at a time.
bool AudioMixer::MixStreamed(Voice& v, float* o, int n, double step, float& gl, float& gr, float dl,
                             float dr) {
    const int64_t len = v.frames;
    const int ch = v.stream->Channels();
    const float* s = stage_;
    bool ended = false;
    if (step == 1.0 && v.position == std::floor(v.position)) {
        int64_t p = static_cast<int64_t>(v.position);
        int i = 0;
        while (i < n) {
            if (!WrapAtEnd(p, len, v.loop)) {
                ended = true;
                break;
            }
            // Also limited by the scratch size, so a large buffer is read in several runs while
            // the gain ramp carries on.
            const int run = static_cast<int>(std::min<int64_t>({n - i, len - p, kStageFrames}));
            v.stream->Read(p, run, stage_);
            float* dst = o + static_cast<size_t>(i) * kChannels;
            AddRamped(dst, s, run, ch, gl, gr, dl, dr);
            i += run;
            p += run;
        }
        if (!WrapAtEnd(p, len, v.loop)) ended = true;
        v.position = static_cast<double>(p);
        return ended;
    }
    const double dlen = static_cast<double>(len);
    double pos = v.position;
    int i = 0;
    while (i < n) {
        if (!WrapAtEnd(pos, dlen, v.loop)) {
            ended = true;
            break;
        }
        // The frames up to the clip's end (or as many as the scratch holds the neighbours of).
        const int64_t first = static_cast<int64_t>(pos) - 1;
        int64_t last = first + 1;
        int end = i;
        // Counts how many output frames one staging can serve. Frame q needs its neighbours from q
        // - 1 to q + 2, so from position 10.5 at step 1.5 three outputs need frames 9 to 15, seven
        // in all. The first pass needs just four, so the outer loop always advances. q is summed
        // exactly as pos is below, which keeps both on the same frames.
        for (double q = pos; end < n && q < dlen && static_cast<int64_t>(q) + 3 - first <= kStageFrames;
             q += step) {
            last = static_cast<int64_t>(q);
            ++end;
        }
        Stage(v, first, static_cast<int>(last + 3 - first));
        for (; i < end; ++i) {
            const int64_t ip = static_cast<int64_t>(pos);
            const float t = static_cast<float>(pos - static_cast<double>(ip));
            gl += dl;
            gr += dr;
            // ip is at least first + 1, so the frame before p is in the scratch buffer too.
            const float* p = s + (ip - first) * ch;
            const float l = Cubic(p[-ch], p[0], p[ch], p[2 * ch], t);
            const float r = ch == 1 ? l : Cubic(p[1 - ch], p[1], p[ch + 1], p[2 * ch + 1], t);
            o[2 * i] += l * gl;
            o[2 * i + 1] += r * gr;
            pos += step;
        }
    }
    if (!WrapAtEnd(pos, dlen, v.loop)) ended = true;
    v.position = pos;
    return ended;
}

}  // namespace engine

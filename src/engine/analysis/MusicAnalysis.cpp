/*
 * Feeds a clip through aubio in small blocks to collect beats, onsets and a loudness curve, either
 * directly or on a worker thread. The worker writes result_ and then raises done_; the owner reads
 * result_ only after seeing that flag or joining the thread. A joinable worker_ therefore marks
 * the object as busy, even when the work is finished but not yet collected.
 */
#include "engine/analysis/MusicAnalysis.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

MusicAnalysis::~MusicAnalysis() { Cancel(); }

bool MusicAnalysis::Start(std::shared_ptr<const AudioClip> clip) {
    if (!clip || worker_.joinable()) return false;
    // Reset before the thread exists, so the worker cannot have its flags or result overwritten.
    done_ = false;
    cancel_ = false;
    result_ = Result();
    // The lambda owns a share of the clip, which keeps the samples alive while the worker reads
    // them.
    worker_ = std::thread([this, clip = std::move(clip)] {
        result_ = Analyse(*clip, &cancel_);
        // The release pairs with the acquire in Poll, so whoever sees the flag also sees the
        // complete result.
        done_.store(true, std::memory_order_release);
    });
    return true;
}

std::optional<MusicAnalysis::Result> MusicAnalysis::Poll() {
    if (!worker_.joinable() || !done_.load(std::memory_order_acquire)) return std::nullopt;
    // Returns at once or nearly so, as the work is done; it also makes worker_ free for another
    // Start.
    worker_.join();
    done_ = false;
    return std::move(result_);
}

void MusicAnalysis::Cancel() {
    if (!worker_.joinable()) return;
    // The worker looks at this once per block, so the join waits for the current block at most,
    // plus the clean-up.
    cancel_ = true;
    worker_.join();
    done_ = false;
    result_ = Result();
}

MusicAnalysis::Result MusicAnalysis::Analyse(const AudioClip& clip, const std::atomic<bool>* cancel) {
    Result r;
    const int64_t frames = clip.Samples();
    const uint_t rate = static_cast<uint_t>(clip.Frequency());
    if (frames <= 0 || rate == 0) return r;

    aubio_tempo_t* tempo = new_aubio_tempo("default", kWindow, kHop, rate);
    aubio_onset_t* onset = new_aubio_onset("default", kWindow, kHop, rate);
    fvec_t* in = new_fvec(kHop);
    fvec_t* beatOut = new_fvec(1);
    fvec_t* onsetOut = new_fvec(1);
    // If one allocation fails, those that succeeded are freed and the result stays empty.
    if (!tempo || !onset || !in || !beatOut || !onsetOut) {
        if (tempo) del_aubio_tempo(tempo);
        if (onset) del_aubio_onset(onset);
        if (in) del_fvec(in);
        if (beatOut) del_fvec(beatOut);
        if (onsetOut) del_fvec(onsetOut);
        return r;
    }

    const int channels = clip.Channels();
    const float* data = clip.Data();
    double sumSquares = 0;
    int64_t valueStart = 0;
    float loudest = 0;
    for (int64_t at = 0; at < frames; at += kHop) {
        // Leaves the loop without returning, so a partial result is still scaled and the aubio
        // objects are freed.
        if (cancel && cancel->load(std::memory_order_relaxed)) break;
        for (int i = 0; i < kHop; ++i) {
            int64_t f = at + i;
            float s = 0;
            // The last block is filled up with silence, which is not added to the loudness sum.
            if (f < frames) {
                const float* p = data + f * channels;
                // Stereo is averaged to mono; for other channel counts the first channel is used.
                s = channels == 2 ? 0.5f * (p[0] + p[1]) : p[0];
                sumSquares += static_cast<double>(s) * s;
            }
            in->data[i] = s;
        }
        aubio_tempo_do(tempo, in, beatOut);
        if (beatOut->data[0] != 0) {
            float bpm = aubio_tempo_get_bpm(tempo);
            if (bpm > 0) r.beats.push_back({aubio_tempo_get_last_s(tempo), bpm});
        }
        aubio_onset_do(onset, in, onsetOut);
        if (onsetOut->data[0] != 0)
            r.onsets.push_back({aubio_onset_get_last_s(onset), aubio_onset_get_descriptor(onset)});

        int64_t end = std::min(at + kHop, frames);
        // A point closes after 8 blocks of 512, or at the end: 10000 frames give stretches of
        // 4096, 4096 and 1808.
        if (end - valueStart >= kValueFrames || end == frames) {
            int64_t n = end - valueStart;
            float rms = static_cast<float>(std::sqrt(sumSquares / static_cast<double>(n)));
            r.values.push_back({static_cast<double>(valueStart) / rate, static_cast<double>(n) / rate, rms});
            loudest = std::max(loudest, rms);
            sumSquares = 0;
            valueStart = end;
        }
    }
    // A silent clip keeps its zeros instead of being divided by zero.
    if (loudest > 0)
        for (auto& v : r.values) v.value /= loudest;

    del_aubio_tempo(tempo);
    del_aubio_onset(onset);
    del_fvec(in);
    del_fvec(beatOut);
    del_fvec(onsetOut);
    return r;
}

}  // namespace engine

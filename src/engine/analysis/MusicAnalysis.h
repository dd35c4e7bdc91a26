#pragma once
// Analyses a song for the level editor on a worker thread (aubio): detected beats
// with the tempo at each, detected onsets with their strength, and a value curve
// of the loudness. Start it on a clip, then call Poll() once a frame on the main
// thread: the first call after the worker is done hands over the result, every
// other call answers nothing.
//
// Beats before the tempo estimate has settled (no tempo yet) are left out. The
// value curve has one point per 4096 frames of the clip, its value the RMS level
// of that stretch scaled so the loudest stretch is 1.
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

class AudioClip;

class MusicAnalysis {
public:
    struct Beat {
        double time;  // seconds
        float bpm;
    };
    struct Onset {
        double time;  // seconds
        float strength;
    };
    struct ValuePoint {
        double time;    // seconds
        double length;  // seconds
        float value;    // 0..1
    };
    struct Result {
        std::vector<Beat> beats;
        std::vector<Onset> onsets;
        std::vector<ValuePoint> values;
    };

    static constexpr int kWindow = 1024;
    static constexpr int kHop = 512;
    static constexpr int kValueFrames = 4096;

    MusicAnalysis() = default;
    // Cancels a running analysis and waits for its thread.
    ~MusicAnalysis();
    MusicAnalysis(const MusicAnalysis&) = delete;
    MusicAnalysis& operator=(const MusicAnalysis&) = delete;

    // False when an analysis is already running or there is no clip.
    bool Start(std::shared_ptr<const AudioClip> clip);
    // Started and not yet handed over.
    bool IsRunning() const { return worker_.joinable(); }
    std::optional<Result> Poll();
    // Drops a running analysis; its result is never handed over.
    void Cancel();

    // The analysis itself, on the calling thread; stops early (with what it has)
    // when cancel becomes true.
    static Result Analyse(const AudioClip& clip, const std::atomic<bool>* cancel = nullptr);

private:
    std::thread worker_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    Result result_;
};

}  // namespace engine

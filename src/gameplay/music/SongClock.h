#pragma once
// The clock of a playing song, in seconds of song time (the player's offsets are the level's).
//
// Schedule puts song time 0 at lead-in + START_DELAY from now: on the audio clock when a clip
// plays (the caller starts the clip at the time Schedule returns), on game time when the level
// plays silently. Silent, the clock is game time less the start, and so stands still whenever
// game time does.
//
// With a clip, each frame compares the audio time (audio clock - scheduled start - time held)
// with an estimate from real time. The audio clock moves in buffer-sized steps, so the clock
// follows the estimate plus the mean difference over the last DRIFT_SAMPLE_COUNT frames, which
// keeps notes from jittering with the buffers. A mean above +MAX_DRIFT (the output ahead of
// what is shown) or a requested snap (after a resume, or the window coming back) sets the clock
// to the audio time at once and starts the window afresh; an output behind the estimate is only
// followed through the mean.
//
// A pause holds the song: the audio time keeps running while held, and the span from Pause to
// Resume leaves it at the Resume, once.
namespace Music {

class SongClock {
public:
    static constexpr int DRIFT_SAMPLE_COUNT = 60;
    static constexpr double MAX_DRIFT = 0.1;    // s, the output ahead of the estimate
    static constexpr double START_DELAY = 1.0;  // s between the lead-in and song time 0

    // Where the clock reads time: the engine's, or a test's own.
    class TimeSource {
    public:
        virtual ~TimeSource() = default;
        virtual double AudioTime() const = 0;  // the audio clock, s; 0 without audio output
        virtual double RealTime() const = 0;   // s since start-up, however the game is paced
        virtual double GameTime() const = 0;   // scaled game time, s
    };
    // The audio system's clock, and the frame's real and game time.
    static const TimeSource& EngineTime();

    // The source must outlive the clock.
    explicit SongClock(const TimeSource& source = EngineTime()) : source(&source) {}

    // Song time 0 falls leadIn + START_DELAY seconds from now, on the audio clock or on game
    // time. Forgets the drift window and any time held (not a requested snap). Returns the audio
    // clock's time of song time 0, at which the clip is to start (meaningless when silent).
    double Schedule(double leadIn, bool onAudio);
    // The song time of this frame; once a frame, as it moves the drift window.
    double Update();

    // The audio clock less the scheduled start and the time held up to the last Resume.
    double GetAudioTime() const;
    // Holds the song from now; a second Pause before the Resume keeps the first start.
    void Pause();
    // Takes the span since Pause out of the audio time (nothing without a Pause), and snaps.
    void Resume();
    // The next Update sets the clock to the audio time.
    void RequestSnap() { snapRequested = true; }

    bool IsOnAudio() const { return onAudio; }
    bool IsPaused() const { return paused; }
    bool IsSnapRequested() const { return snapRequested; }
    // Seconds from the last Schedule to song time 0.
    double GetStartDelay() const { return startDelay; }
    // The mean of the drift window (audio time - estimate), s.
    double GetMeanDrift() const { return driftTotal / DRIFT_SAMPLE_COUNT; }

private:
    void ClearDrift();

    const TimeSource* source;
    bool onAudio = false;
    double startDelay = 0;
    double audioStart = 0;  // audio clock at song time 0
    double realStart = 0;   // real time at song time 0, moved by each snap
    double gameStart = 0;   // game time at song time 0, when silent
    double heldTotal = 0;
    double heldSince = 0;
    bool paused = false;
    bool snapRequested = false;
    double drift[DRIFT_SAMPLE_COUNT] = {};
    double driftTotal = 0;
    int driftIndex = 0;
};

}  // namespace Music

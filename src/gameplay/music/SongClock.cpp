/*
 * Turns readings of a time source into song time. Schedule fixes the start; Update, called once a
 * frame, then gives game time less the start or, with audio, a real-time estimate corrected by the
 * mean of a ring of drift samples. Pause and Resume shift the audio side only, through heldTotal.
 */
#include "gameplay/music/SongClock.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace Music {

namespace {
class EngineTimeSource final : public SongClock::TimeSource {
public:
    double AudioTime() const override {
        engine::AudioSystem* audio = engine::AudioSystem::Instance();
        return audio ? audio->DspTime() : 0.0;
    }
    double RealTime() const override { return engine::Time::realtimeSinceStartup(); }
    double GameTime() const override { return engine::Time::timeAsDouble(); }
};
}  // namespace

const SongClock::TimeSource& SongClock::EngineTime() {
    static const EngineTimeSource engineTime;
    return engineTime;
}

void SongClock::ClearDrift() {
    std::fill(std::begin(drift), std::end(drift), 0.0);
    driftTotal = 0;
    driftIndex = 0;
}

double SongClock::Schedule(double leadIn, bool audio) {
    onAudio = audio;
    heldTotal = 0;
    heldSince = 0;
    paused = false;
    startDelay = leadIn + START_DELAY;
    if (onAudio) {
        realStart = startDelay + source->RealTime();
        audioStart = startDelay + source->AudioTime();
    } else {
        gameStart = startDelay + source->GameTime();
    }
    ClearDrift();
    return audioStart;
}

double SongClock::Update() {
    if (!onAudio) return source->GameTime() - gameStart;
    const double audio = GetAudioTime();
    const double estimate = source->RealTime() - realStart;
    const double lead = audio - estimate;
    // The slot about to be overwritten leaves the running sum, so the mean needs no loop; ring and
    // sum must be cleared together.
    driftTotal += lead - drift[driftIndex];
    drift[driftIndex] = lead;
    driftIndex = (driftIndex + 1) % DRIFT_SAMPLE_COUNT;
    // Unfilled slots count as zeros, so a steady lead of 0.2 s passes MAX_DRIFT only after about
    // 31 frames (31 * 0.2 / 60 = 0.103).
    const double mean = GetMeanDrift();
    if (mean > MAX_DRIFT || snapRequested) {
        snapRequested = false;
        // Makes the estimate equal the audio time; samples measured against the former start must
        // then go.
        realStart -= lead;
        ClearDrift();
        return audio;
    }
    return estimate + mean;
}

double SongClock::GetAudioTime() const { return source->AudioTime() - audioStart - heldTotal; }

void SongClock::Pause() {
    if (paused) return;
    paused = true;
    heldSince = source->AudioTime();
}

void SongClock::Resume() {
    snapRequested = true;
    if (!paused) return;
    paused = false;
    heldTotal += source->AudioTime() - heldSince;
}

}  // namespace Music

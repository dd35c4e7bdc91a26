/*
 * Drives one music voice and keeps the shown time and marker in step with it. A play is scheduled
 * on the audio clock, and its start time and starting position then turn clock times into track
 * times and back; while stopped, the voice's sample position is the track time. Init must load a
 * clip before a play or seek has an effect. Seeks and playing frames end by telling the listeners
 * the time.
 */
#include "editor/track/TrackPanel.h"

#include <algorithm>
#include <cmath>

#include "editor/data/Utils.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace LevelEditor {

TrackPanel::TrackPanel(engine::AudioSystem& audio_) : audio(audio_), musicSource(audio_.CreateVoice()) {
    musicSource.SetOutputGroup("Music");
    timeText = Utils::FormatTime(0);
}

void TrackPanel::Init(const std::string& path, std::shared_ptr<const engine::AudioClip> clip) {
    songPath = path;
    const int rate = audio.OutputSampleRate();
    bufferDelay = rate > 0 ? static_cast<double>(audio.OutputBufferLength()) / rate : 0.0;
    musicSource.Stop();
    musicSource.SetTimeSamples(0);
    // The voice is handed the clip before the move below empties the parameter.
    musicSource.SetClip(clip);
    musicClip = std::move(clip);
    musicClipFrequency = musicClip ? musicClip->Frequency() : 0;
    clipLength = musicClip ? musicClip->Length() : 0.0;
    offsetPlayTime = 0;
    timeText = Utils::FormatTime(0);
    markerProgress = 0;
    isPlaying = false;
}

double TrackPanel::PositionSeconds() const {
    if (musicClipFrequency <= 0) return 0.0;
    return static_cast<double>(musicSource.TimeSamples()) / musicClipFrequency;
}

void TrackPanel::OnPlayClick() {
    if (isPlaying || !musicClip) return;
    offsetPlayTime = PositionSeconds();
    const double start = audio.DspTime() + PLAY_TIME_OFFSET;
    musicSource.PlayScheduled(start);
    // Setting the start back by the buffer delay is what makes the track time run ahead;
    // GetDSPTime adds the delay back.
    startPlayTime = start - bufferDelay;
    isPlaying = true;
}

void TrackPanel::OnPauseClick() {
    if (!isPlaying) return;
    // The position is read before Stop and written back after it, so the next play resumes there.
    const int64_t position = musicSource.TimeSamples();
    musicSource.Stop();
    musicSource.SetTimeSamples(position);
    isPlaying = false;
}

double TrackPanel::GetTrackTime() const {
    // Until the sound starts this can lie below the offset: with offset 10, a 0.1 lead and a 0.02
    // delay it is 9.92 at the click.
    if (isPlaying) return offsetPlayTime + (audio.DspTime() - startPlayTime);
    return PositionSeconds();
}

double TrackPanel::GetMusicProgress() const {
    if (!musicClip || clipLength <= 0) return 0.0;
    return std::clamp(GetTrackTime() / clipLength, 0.0, 1.0);
}

double TrackPanel::GetDSPTime(double trackTime) const {
    // With offset 10 and the sound scheduled at clock 50, track time 12 gives 52.
    return startPlayTime + (trackTime - offsetPlayTime) + bufferDelay;
}

double TrackPanel::GetDSPNow() const { return audio.DspTime(); }

void TrackPanel::SeekMusic(double progress) {
    // std::clamp would let a NaN through, so it is turned away first.
    if (!musicClip || !std::isfinite(progress)) return;
    progress = std::clamp(progress, 0.0, 1.0);
    // Stopped first: the new position is then the one the source keeps.
    if (isPlaying) {
        musicSource.Stop();
        isPlaying = false;
    }
    const double t = clipLength * progress;
    timeText = Utils::FormatTime(t);
    musicSource.SetTimeSamples(static_cast<int64_t>(musicClipFrequency * t));
    markerProgress = progress;
    OnTrackTimeChanged.Invoke(t);
}

void TrackPanel::SeekFromBar(Button button, std::optional<float> distance, float width) {
    if (!MayDrag(button) || !distance || !(width > 0)) return;
    SeekMusic(std::clamp(static_cast<double>(*distance) / width, 0.0, 1.0));
}

void TrackPanel::OnPointerDown(Button button, std::optional<float> distance, float width) {
    SeekFromBar(button, distance, width);
}

void TrackPanel::OnDrag(Button button, std::optional<float> distance, float width) {
    SeekFromBar(button, distance, width);
}

void TrackPanel::Update() {
    if (!isPlaying) return;
    if (!musicSource.IsPlaying()) {  // the song played to its end
        // Rewound to the start; the lines below then report time 0 once, and later frames return
        // early.
        offsetPlayTime = 0;
        musicSource.SetTimeSamples(0);
        isPlaying = false;
    }
    const double t = PositionSeconds();
    timeText = Utils::FormatTime(t);
    markerProgress = clipLength > 0 ? std::clamp(t / clipLength, 0.0, 1.0) : 0.0;
    OnTrackTimeChanged.Invoke(t);
}

}  // namespace LevelEditor

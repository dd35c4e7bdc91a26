#pragma once
// The transport: plays the song under the editor, tells every panel the track time, and
// seeks from the progress bar. A play starts PLAY_TIME_OFFSET ahead on the audio clock, and
// the track time while playing is read from that clock, so the metronome can schedule its
// ticks on exact beats.
//
// Audio-clock times stay doubles throughout: a float holds whole milliseconds only for the
// first two hours or so of the clock, which runs from the program's start.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Multicast.h"
#include "engine/input/PointerEventData.h"

namespace engine {
class AudioClip;
class AudioSystem;
}  // namespace engine

namespace LevelEditor {

class TrackPanel {
public:
    using Button = engine::PointerEventData::InputButton;
    static constexpr double PLAY_TIME_OFFSET = 0.1;  // seconds from the play click to the sound

    explicit TrackPanel(engine::AudioSystem& audio);

    // The track time in seconds, each frame while playing and on every seek.
    engine::Multicast<double> OnTrackTimeChanged;

    // Loads a song: shown by path, stopped at its start.
    void Init(const std::string& path, std::shared_ptr<const engine::AudioClip> clip);
    void OnPlayClick();   // ignored while playing or with no song
    void OnPauseClick();  // ignored while stopped

    // Seconds. While playing this runs the buffer delay ahead of the sample being mixed.
    double GetTrackTime() const;
    double GetMusicProgress() const;  // 0..1; 0 with no song
    double GetClipLength() const { return clipLength; }
    bool IsPlaying() const { return isPlaying; }
    double GetBufferDelay() const { return bufferDelay; }
    bool HasClip() const { return musicClip != nullptr; }
    const std::shared_ptr<const engine::AudioClip>& GetClip() const { return musicClip; }
    // The audio-clock time at which a track time sounds.
    double GetDSPTime(double trackTime) const;
    // The audio clock now.
    double GetDSPNow() const;

    // Jumps to a fraction of the song and stops there; nothing with no song.
    void SeekMusic(double progress);

    // Pointer on the progress bar: distance from its left edge (nothing when the pointer is
    // not on the bar's plane) and the bar's width.
    static bool MayDrag(Button button) { return button == Button::Left; }
    void OnPointerDown(Button button, std::optional<float> distance, float width);
    void OnDrag(Button button, std::optional<float> distance, float width);

    // Once a frame.
    void Update();

    // What the panel shows.
    const std::string& GetSongPath() const { return songPath; }
    const std::string& GetTimeText() const { return timeText; }
    double GetMarkerProgress() const { return markerProgress; }  // of the bar's width
    bool IsPlayButtonShown() const { return !isPlaying; }
    bool IsPauseButtonShown() const { return isPlaying; }

private:
    double PositionSeconds() const;
    void SeekFromBar(Button button, std::optional<float> distance, float width);

    engine::AudioSystem& audio;
    engine::AudioVoice musicSource;
    std::shared_ptr<const engine::AudioClip> musicClip;
    int32_t musicClipFrequency = 0;
    std::string songPath;
    std::string timeText;
    double markerProgress = 0;
    bool isPlaying = false;
    double clipLength = 0;
    double bufferDelay = 0;
    double startPlayTime = 0;
    double offsetPlayTime = 0;
};

}  // namespace LevelEditor

#pragma once
// The level that plays a song. It reads the beatmap, schedules the song on the audio clock
// after the lead-in, keeps a song clock (currentTrackTime) that follows the audio output,
// tracks the tempo, walks the notes, hit events and timed events in time order and hands
// each to the concrete level when it is due, keeps score, combo, multiplier and the hit and
// miss counts, and runs pause, resume, force-win and the end of the map.
//
// The clock. The song's time 0 falls lead-in + 1 s after the level starts, so the clock
// runs from -(lead-in + 1 s), less the audio offsets (the configuration's base offset plus
// the player's setting, in ms). The SongClock follows the audio output (smoothed over the
// last 60 frames, snapped when the audio runs more than 0.1 s ahead or after a resume); without
// a clip (or without audio output) the level plays silently on game time.
//
// Music pauses are counted: the pause screen and a crash of the driving level may both
// hold the song, and it plays again only when the last of them lets go. The time the song
// was held is excluded from the audio time exactly once.
//
// A level start that cannot read its beatmap does not begin: no music is scheduled, nothing
// is spawned, and at its first frame the level asks the flow controller to go back to the
// song list, once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/EffectsPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/base/LevelGeneric.h"
#include "gameplay/music/Beatmap.h"
#include "gameplay/music/HitResult.h"
#include "gameplay/music/LevelItem.h"
#include "gameplay/music/SongClock.h"

class UIView;

namespace Music {

class Level : public Base::LevelGeneric<Level, LevelItem>, public Base::ReviveAnswer {
    DG_COMPONENT("Music.Level")
public:
    static constexpr int AUDIO_DELTA_OFFSET_SAMPLE = SongClock::DRIFT_SAMPLE_COUNT;
    static constexpr double AUDIO_MAX_DELTA_OFFSET = SongClock::MAX_DRIFT;
    static constexpr int SFX_SOURCE_COUNT = 3;
    static constexpr double DELAY_START_TIME = SongClock::START_DELAY;
    static constexpr float FADE_OUT_TIME = 4.0f;
    static constexpr const char* PAUSE_VIEW = "UI/Views/Pause";

    // One recorded variant of a named sound effect.
    struct SoundEffectItem {
        std::string name;
        std::shared_ptr<engine::AudioClip> clip;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("clip", clip);
        }
    };

    enum class Grade : int32_t { D = 0, C = 1, B = 2, A = 3, S = 4, SS = 5 };

    // Scene settings.
    std::vector<int32_t> multiplierTargets;  // combo thresholds of the score multiplier
    std::vector<SoundEffectItem> soundEffectItems;
    engine::Ref<engine::AudioSource> musicSource;
    // Given by the level loader (or set in a scene that runs on its own).
    std::shared_ptr<engine::AudioClip> musicClip;
    std::shared_ptr<engine::TextAsset> beatmap;

    template <class V>
    void Fields(V& v) {
        LevelGeneric::Fields(v);
        v("multiplierTargets", multiplierTargets);
        v("soundEffectItems", soundEffectItems);
        v("musicSource", musicSource);
        v("musicClip", musicClip);
        v("beatmap", beatmap);
    }

    void Awake() override;
    void BeginLevel(bool isRefresh) override;
    void EndLevel(bool isRefresh) override;
    void UpdateLevel(float dt) override;
    void NotifyForceWin(bool showInterstitial) override;
    void OnApplicationPause(bool paused) override;

    // Hooks of the concrete level, in this order.
    virtual void UpdateVideoSettings() {}
    void OnRevive() override {}
    void OnReviveFailed() override {}
    // A crash: the level is lost unless it is pausing or has ended.
    virtual void CheckRevive(engine::Component* obj);
    // Adds the checkpoint coins and shows them on the HUD.
    virtual void HitCheckpoint();
    virtual bool CanPlay() const { return !isPausing; }
    // Every note, hit event and timed event has been processed.
    virtual bool HasEndedMap() const;
    // Whether the note at index was handled now (false: not yet due).
    virtual bool SpawnHitObject(int index) { return false; }
    virtual bool IsHitEvent(std::string_view name) const { return false; }
    virtual bool CheckHitEvent(int index) { return false; }
    // Hides the tutorial hand on the first touch.
    virtual void OnTouchDown(engine::Vec2 position, float dt);
    virtual void OnTouchUp(engine::Vec2 position, float dt) {}
    virtual void OnTouchDrag(engine::Vec2 position, float dt) {}
    // Whether a screen point is over an interface element that the event system's raycast
    // hits; false without an event system.
    bool IsTouchOverUI(engine::Vec2 position) const;
    // timeOffset: ms by which the event is late.
    virtual void ProcessEvent(const EventData& data, int64_t timeOffset);
    virtual void OnRecordHit(const HitObject* hitObject, HitResult result) {}

    // The clock and the tempo.
    double GetTrackTime() const { return currentTrackTime; }
    double GetAudioTime() const { return songClock.GetAudioTime(); }
    const SongClock& GetSongClock() const { return songClock; }
    double GetBeatLength() const { return beatLength; }
    double GetBPM() const;
    double GetBeatCount() const;
    double GetBeatNormalizedTime(double multiplier) const;
    double GetEndTrackTime() const { return endTrackTime; }
    float GetAudioUserOffset() const { return audioUserOffset; }

    // Scoring.
    void RecordHit(int hitScore, const HitObject* hitObject, HitResult result, bool enableCombo);
    int GetScore() const { return score; }
    int GetCombo() const { return combo; }
    int GetMaxCombo() const { return maxCombo; }
    int GetMultiplier() const { return multiplier; }
    int GetHitTargetCount() const { return hitTargetCount; }
    int GetMissTargetCount() const { return missTargetCount; }
    int GetTotalTargetCount() const { return totalTargetCount; }
    // Whole percent, 0 when no target was counted.
    int GetAccuracyPercentage() const;
    Grade GetGrade() const;

    bool HasEnded() const { return hasEnded; }
    bool HasStarted() const { return hasStarted; }
    bool IsPausing() const { return isPausing; }
    bool HasMusic() const { return hasMusic; }
    double GetMusicStopTime() const { return musicStopTime; }

    // Plays one variant of the named effect, chosen at random, at the effect volume.
    void PlaySFX(const std::string& name);
    // The pause screen: ignored while pausing, or once ended unless forced.
    void Pause(bool force);
    void Unpause(bool resumeMusic);
    // Holds the song (counted; see above). Before the song has begun it is stopped and
    // scheduled anew, 1 s after the frame that can play again.
    void PauseMusic();
    void ResumeMusic();
    int GetMusicPauseCount() const { return musicPauseCount; }
    // An interstitial ad, then the level again.
    void Retry();
    // The flow controller's skip: a win where the player may skip the level.
    void Skip();
    // Back to the song list.
    void Back();
    // The pause screen pushed by Pause has loaded: a screen of the level's links to it.
    void OnPauseViewLoaded(UIView* view);
    // Closes the view when it is the pause screen linked to this level.
    void OnPauseViewClosed(UIView* view);

    void StartMusic();
    // startTime in ms: the song's time 0 falls startTime / 1000 + 1 s from now.
    void PlayMusic(int startTime);
    void UpdateAudioUserOffset();
    void UpdateScore();
    void UpdateCombo(bool showAnimation);
    void UpdateMultiplier(bool showAnimation);

    const Beatmap& GetBeatmap() const { return map; }

protected:
    // Reads `beatmap` into the lists; false (logged) when there is nothing readable.
    bool LoadBeatmap();
    // Unpause, ended, Cleanup and the win to the flow controller.
    void EndByForceWin(bool showInterstitial);
    // The first touch: down, drag and up calls while a touch is tracked, none for a touch
    // that begins on the interface, and an up where a drag moves onto it.
    void ProcessTouch(float dt);

    Beatmap map;
    int numBeats = 0, numEvents = 0, numHitEvents = 0, numHitObjects = 0;
    int beatIndex = 0, nextEventIndex = 0, nextHitEventIndex = 0, nextHitIndex = 0;

    double currentTrackTime = 0;
    double endTrackTime = 0;
    int score = 0, combo = 0, maxCombo = 0, multiplier = 1;
    int totalTargetCount = 0, hitTargetCount = 0, missTargetCount = 0;
    bool isPausing = false;
    bool hasStarted = false;
    bool hasEnded = false;
    float endTime = 0;
    bool isDragging = false;
    bool hasHand = false;

private:
    engine::EffectsPlayer effects;
    std::map<std::string, std::vector<int>> soundEffectMaps;

    SongClock songClock;
    float audioUserOffset = 0;  // ms
    int baseAudioOffset = 0;    // ms
    bool hasMusic = false;
    bool needPlayMusic = false;
    int musicPauseCount = 0;
    double musicStopTime = 0;
    // The pause screen shown for the current pause (none when there is no such screen).
    engine::Ref<UIView> pauseScreen;
    double beatLength = 0;
    int beatStartTime = 0;

    bool beginFailed = false;
    bool leftAfterFailure = false;
    bool winDeclared = false;
};

}  // namespace Music

/*
 * Runs a song's level from beatmap text to win. BeginLevel loads the map and resets the counters
 * before it starts the music and sets hasStarted, which UpdateLevel waits for. A frame that can
 * play turns the song clock into currentTrackTime and moves one index per list forward through
 * beats, notes, hit events and timed events. Results come back through RecordHit and go out as
 * LevelDisplay events. Pausing the level is a flag, while holding the song is a count.
 */
#include "gameplay/music/Level.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/music/BeatmapReader.h"
#include "gameplay/music/LevelDisplay.h"
#include "services/analytics/TrackingManager.h"
#include "shell/sound/SoundSystem.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"

DG_REGISTER_COMPONENT(Music::Level)

namespace Music {

namespace {
constexpr const char* TAG = "[Music.Level] ";
}

void Level::Awake() {
    LevelGeneric::Awake();
    soundEffectMaps.clear();
    songClock = SongClock();
    map = Beatmap();
    numEvents = 0;
    hasStarted = false;
}

LevelDisplay& LevelDisplay::Get() {
    static LevelDisplay display;
    return display;
}

namespace {
LevelDisplay& Display() { return LevelDisplay::Get(); }
}  // namespace

bool Level::LoadBeatmap() {
    if (!beatmap) {
        engine::Log::Error(std::string(TAG) + name() + ": no beatmap text");
        return false;
    }
    map = Beatmap();
    BeatmapReader reader([this](std::string_view eventName) { return IsHitEvent(eventName); });
    if (!reader.Read(beatmap->text, map)) return false;  // the reader wrote why
    // BeginLevel reads beats[0] and hitObjects.back() without a check of its own, so an empty list
    // of either must stop here.
    if (map.beats.empty() || map.hitObjects.empty()) {
        engine::Log::Error(std::string(TAG) + name() + ": the beatmap has no tempo point or no note");
        return false;
    }
    numEvents = static_cast<int>(map.events.size());
    return true;
}

// ---------------------------------------------------------------- life cycle

void Level::BeginLevel(bool isRefresh) {
    LevelGeneric::BeginLevel(isRefresh);
    UpdateVideoSettings();
    if (!LoadBeatmap()) {
        beginFailed = true;
        engine::Log::Error(std::string(TAG) + name() +
                           ": the beatmap cannot be read; the level does not begin");
        return;
    }

    if (engine::AudioSystem* audio = engine::AudioSystem::Instance()) {
        if (effects.Initialize(*audio, SFX_SOURCE_COUNT)) {
            for (const SoundEffectItem& item : soundEffectItems) {
                int id = effects.Load(item.clip);
                // Items that share a name become variants of one effect; a clip that gives a
                // negative id is left out, so PlaySFX cannot pick it.
                if (id >= 0) soundEffectMaps[item.name].push_back(id);
            }
        }
    }

    isPausing = false;
    isDragging = false;
    Base::LevelHost* host = GetHost();
    baseAudioOffset = host ? host->GetAudioOffset() : 0;

    // Set before onBegin, so a listener that calls Current() already gets this level.
    Display().current = engine::Ref<Level>(this);
    Display().onBegin.Invoke(this);
    Display().onShowHand.Invoke();
    hasHand = true;

    engine::AudioSource* source = musicSource.Get();
    if (source) source->clip = musicClip;
    // Clip, source and audio system are all needed; otherwise the song clock is scheduled without
    // music and PauseMusic has nothing to hold.
    hasMusic = musicClip && source && engine::AudioSystem::Instance();

    beatIndex = 0;
    numBeats = static_cast<int>(map.beats.size());
    beatLength = Beatmap::GetBeatLengthFromBPM(map.beats[0].BPM);
    beatStartTime = map.beats[0].Time;

    numHitObjects = static_cast<int>(map.hitObjects.size());
    numHitEvents = static_cast<int>(map.hitEvents.size());
    nextHitIndex = nextHitEventIndex = nextEventIndex = 0;
    endTrackTime = map.hitObjects.back().Time / 1000.0;

    Display().onProgress.Invoke(0.0f);
    endTime = 0;
    hasEnded = false;
    musicStopTime = 0;
    score = 0;
    UpdateScore();
    combo = 0;
    UpdateCombo(true);
    maxCombo = 0;
    multiplier = 1;
    UpdateMultiplier(true);
    totalTargetCount = hitTargetCount = missTargetCount = 0;

    StartMusic();
    // Comes last, since UpdateLevel and OnApplicationPause do nothing until it is set.
    hasStarted = true;
}

void Level::EndLevel(bool isRefresh) {
    LevelGeneric::EndLevel(isRefresh);
    effects.Shutdown();
    soundEffectMaps.clear();
    // When another level has begun in the meantime, current names that one and must stay, and no
    // onEnd is sent for this level.
    if (Display().current.Get() == this) {
        Display().current.Reset();
        Display().onEnd.Invoke(this);
    }
    if (isPausing) {
        isPausing = false;
        ResumeGame();
    }
}

void Level::OnApplicationPause(bool paused) {
    if (!hasStarted || hasEnded) return;
    if (paused) {
        // The pause screen this opens is what takes the player back in.
        if (!isPausing && CanPlay()) Pause(false);
        return;
    }
    songClock.RequestSnap();
}

void Level::NotifyForceWin(bool showInterstitial) {
    if (hasEnded) return;
    UIManager* views = UIManager::Instance();
    if (!views) {
        EndByForceWin(showInterstitial);
        return;
    }
    // In order with the view requests still waiting, so that a pause screen pushed just
    // before is the one found and closed.
    engine::Ref<Level> self(this);
    views->GetTopView(UILayer::FOREGROUND, [self, showInterstitial](UIView* top) {
        Level* l = self.Get();
        // The callback may run later, when the level is gone or has ended in another way, so both
        // are tested again.
        if (!l || l->hasEnded) return;
        if (top && top == l->pauseScreen.Get()) top->OnClose();
        l->EndByForceWin(showInterstitial);
    });
}

void Level::EndByForceWin(bool showInterstitial) {
    Unpause(true);
    // Set before Cleanup and SetWin, so that a crash reported meanwhile cannot turn the win into a
    // loss through CheckRevive.
    hasEnded = true;
    Cleanup();
    if (Base::LevelHost* h = GetHost()) h->SetWin(showInterstitial);
}

// ---------------------------------------------------------------- the frame

void Level::UpdateLevel(float dt) {
    if (beginFailed) {
        // Going back instead of losing: a loss would reload the same unreadable level
        // behind an interstitial, again and again.
        if (!leftAfterFailure) {
            leftAfterFailure = true;
            engine::Log::Info(std::string(TAG) + name() + " did not begin: back to the song list");
            if (Base::LevelHost* h = GetHost()) h->BackToPlaylist();
        }
        return;
    }
    if (!hasStarted) return;

    LevelGeneric::UpdateLevel(dt);

    if (hasEnded && !winDeclared) {
        // The map's end and the win are 4 s of summed dt apart; winDeclared keeps this block from
        // running again on later frames.
        endTime += dt;
        if (endTime >= FADE_OUT_TIME) {
            winDeclared = true;
            if (engine::AudioSource* source = musicSource.Get()) {
                musicStopTime = source->time();
                source->Stop();
            }
            if (Base::LevelHost* h = GetHost()) h->SetMusicStopTime(musicStopTime);
            SetWin();
        }
    }

    if (!CanPlay()) return;

    // A song held before it began is scheduled anew once nothing holds it.
    if (hasMusic && needPlayMusic && musicPauseCount == 0) {
        needPlayMusic = false;
        PlayMusic(0);
    }
    // A positive offset makes the track time run behind the song: at 10 s with an offset of 50 ms
    // it is 9.95, so notes come due later.
    currentTrackTime = songClock.Update() - audioUserOffset / 1000.0;

    {
        // With the last note at 120 s, a track time of 30 s gives 0.25. Lead-in times are negative
        // and clamp to 0. The second branch avoids a division by zero.
        float progress = endTrackTime > 0 ? static_cast<float>(currentTrackTime / endTrackTime)
                                          : (currentTrackTime >= 0 ? 1.0f : 0.0f);
        Display().onProgress.Invoke(std::clamp(progress, 0.0f, 1.0f));
    }

    // Tempo in force.
    const int64_t t = static_cast<int64_t>(std::trunc(currentTrackTime * 1000.0));
    while (beatIndex < numBeats && map.beats[beatIndex].Time <= t) ++beatIndex;
    // beatIndex counts the tempo points already reached, so the one in force lies just before it.
    // With points at 0 and 8000 ms and t = 9000, beatIndex is 2 and entry 1 applies. Before the
    // first point, entry 0 is used.
    const BeatData& beat = map.beats[beatIndex > 0 ? beatIndex - 1 : 0];
    beatLength = Beatmap::GetBeatLengthFromBPM(beat.BPM);
    beatStartTime = beat.Time;

    // Notes; an inactive one was already taken into a hold line.
    while (nextHitIndex < numHitObjects) {
        // The first active note that is not yet due ends the walk, and later ones wait behind it.
        // During the call nextHitIndex still names this note.
        if (map.hitObjects[nextHitIndex].IsActive() && !SpawnHitObject(nextHitIndex)) break;
        ++nextHitIndex;
    }
    while (nextHitEventIndex < numHitEvents && CheckHitEvent(nextHitEventIndex)) ++nextHitEventIndex;

    // Tested before the event loop below, so when a timed event is the last thing left, the map
    // ends on the next frame that plays.
    if (HasEndedMap() && !hasEnded) {
        hasEnded = true;
        if (Base::LevelHost* h = GetHost()) h->SaveLevel();
    }

    while (nextEventIndex < numEvents && map.events[nextEventIndex].Time <= t) {
        const EventData& e = map.events[nextEventIndex];
        ++nextEventIndex;
        // An event at 5000 ms reached at t = 5012 is passed with 12, so a handler can allow for
        // the delay.
        ProcessEvent(e, t - e.Time);
    }

    ProcessTouch(dt);
}

bool Level::IsTouchOverUI(engine::Vec2 position) const {
    // Without an event system the interface takes no touches, so none is its.
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events || !events->isActiveAndEnabled()) return false;
    engine::Canvas::ForceUpdateCanvases();  // raycasts need this frame's layout
    return !events->RaycastAll(position).empty();
}

void Level::ProcessTouch(float dt) {
    // Only the first touch steers. A touch that begins on an interface element belongs to the
    // interface, and a drag that moves onto one lets go of the steering there: a finger on its
    // way to the pause button must not swerve the car.
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // isDragging is cleared before OnTouchUp, so a steering touch gets a single up even if it
    // leaves onto the interface and ends later.
    auto release = [&] {
        if (!isDragging) return;
        isDragging = false;
        OnTouchUp(touch.position, dt);
    };
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            if (IsTouchOverUI(touch.position)) {
                release();  // a steering touch whose end went unseen ends here
                break;
            }
            isDragging = true;
            OnTouchDown(touch.position, dt);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            release();
            break;
        case engine::TouchPhase::Moved:
            if (!isDragging) break;
            if (IsTouchOverUI(touch.position))
                release();
            else
                OnTouchDrag(touch.position, dt);
            break;
        case engine::TouchPhase::Stationary:
            if (isDragging) OnTouchDrag(touch.position, dt);
            break;
    }
}

// ---------------------------------------------------------------- hooks

void Level::CheckRevive(engine::Component*) {
    if (!isPausing && !hasEnded) SetLose();
}

void Level::HitCheckpoint() {
    Base::LevelHost* h = GetHost();
    if (!h) return;
    int coins = h->GetGameParams().checkpointCoin;
    h->AddCoin(coins);
    Display().onCoinAdd.Invoke(coins);
}

bool Level::HasEndedMap() const {
    return nextHitIndex >= numHitObjects && nextHitEventIndex >= numHitEvents && nextEventIndex >= numEvents;
}

void Level::OnTouchDown(engine::Vec2, float) {
    // BeginLevel sets hasHand, so onHideHand is raised at most once per begin; an override must
    // call this base version to hide the hand.
    if (!hasHand) return;
    hasHand = false;
    Display().onHideHand.Invoke();
}

void Level::ProcessEvent(const EventData& data, int64_t timeOffset) {
    engine::Log::Info(data.Name + " " + std::to_string(timeOffset));
}

// ---------------------------------------------------------------- clock and tempo

double Level::GetBPM() const {
    if (hasEnded || beatLength <= 0) return 0;
    return 60000.0 / beatLength;
}

// Beats since the tempo point in force, not since the song's start: with a point at 1000 ms, beats
// of 500 ms and a track time of 2.25 s it is 2.5. Before the first point it is negative.
double Level::GetBeatCount() const {
    if (beatLength <= 0) return 0;
    return (currentTrackTime * 1000.0 - beatStartTime) / beatLength;
}

double Level::GetBeatNormalizedTime(double m) const {
    double x = GetBeatCount() * m;
    // floor, unlike a cast to an integer, keeps the result from going below 0 for negative counts:
    // -0.25 becomes 0.75.
    return x - std::floor(x);
}

// ---------------------------------------------------------------- scoring

void Level::RecordHit(int hitScore, const HitObject* hitObject, HitResult result, bool enableCombo) {
    if (hitObject && (enableCombo || result != HitResult::Bad)) Display().onHitResult.Invoke(result);
    if (result != HitResult::Bad && hitScore > 0) {
        score += hitScore * multiplier;  // the multiplier before this hit's own effect
        UpdateScore();
    }
    if (!hitObject) return;

    const int before = multiplier;
    if (result == HitResult::Good || result == HitResult::Normal) {
        combo++;
        UpdateCombo(true);
        maxCombo = std::max(maxCombo, combo);
        // With thresholds 10, 20 and 40, a combo of 10 raises the multiplier to 2 and a combo of
        // 20 to 3, where it stops because it has reached the list's size.
        const int entries = static_cast<int>(multiplierTargets.size());
        while (multiplier < entries && combo >= multiplierTargets[multiplier - 1]) multiplier++;
        totalTargetCount++;
        hitTargetCount++;
    } else if (enableCombo) {
        combo = 0;
        UpdateCombo(false);
        multiplier = 1;
        totalTargetCount++;
        missTargetCount++;
    }
    if (multiplier != before) UpdateMultiplier(multiplier > before);
    OnRecordHit(hitObject, result);
}

int Level::GetAccuracyPercentage() const {
    return totalTargetCount == 0 ? 0 : hitTargetCount * 100 / totalTargetCount;
}

Level::Grade Level::GetGrade() const {
    // Compares the counts themselves, so one miss rules out SS; the test also holds when no target
    // was counted.
    if (hitTargetCount == totalTargetCount) return Grade::SS;
    const int64_t p = static_cast<int64_t>(hitTargetCount) * 100;
    const int64_t total = totalTargetCount;
    // Cross-multiplied to avoid rounding, with strict limits: 19 hits of 20 give 1900 against
    // 1900, which is not above 95 percent and so earns A.
    if (p > total * 95) return Grade::S;
    if (p > total * 90) return Grade::A;
    if (p > total * 80) return Grade::B;
    if (p > total * 70) return Grade::C;
    return Grade::D;
}

void Level::UpdateScore() { Display().onScore.Invoke(score); }

void Level::UpdateCombo(bool showAnimation) { Display().onCombo.Invoke(combo, showAnimation); }

void Level::UpdateMultiplier(bool showAnimation) { Display().onMultiplier.Invoke(multiplier, showAnimation); }

// ---------------------------------------------------------------- sound

void Level::PlaySFX(const std::string& effectName) {
    if (effectName.empty()) return;
    auto it = soundEffectMaps.find(effectName);
    if (it == soundEffectMaps.end() || it->second.empty()) return;
    int sound = it->second[engine::Random::Range(0, static_cast<int>(it->second.size()))];
    engine::EffectsPlayer::PlayOptions options;
    if (SoundSystem* s = SoundSystem::Instance()) options.volume = s->GetSFXVolume();
    effects.Play(sound, options);
}

// ---------------------------------------------------------------- pause and music

void Level::Pause(bool force) {
    // force allows a pause after the end, but a level already pausing ignores it too, which keeps
    // PauseGame and PauseMusic to one call per pause.
    if (isPausing || (hasEnded && !force)) return;
    PauseGame();
    isPausing = true;
    PauseMusic();
    // Forgets the screen of an earlier pause, so OnPauseViewClosed can match only the one that
    // this pause links.
    pauseScreen.Reset();
    UIManager* views = UIManager::Instance();
    if (!views || !views->HasViewTemplate(PAUSE_VIEW)) {
        // Without a pause screen nothing could resume the level but the window coming back.
        engine::Log::Info(std::string(TAG) + "no pause screen: \"" + PAUSE_VIEW + "\" is not shown");
        return;
    }
    engine::Ref<Level> self(this);
    views->PushView(PAUSE_VIEW, UILayer::FOREGROUND, [self](UIView* view) {
        Level* l = self.Get();
        if (!l || !view) return;
        l->OnPauseViewLoaded(view);
    });
}

void Level::OnPauseViewLoaded(UIView* view) {
    auto* screen = dynamic_cast<Base::LevelScreen*>(view);
    if (!screen) return;
    pauseScreen = engine::Ref<UIView>(view);
    screen->LinkLevel(*this);
}

void Level::OnPauseViewClosed(UIView* view) {
    if (view && view == pauseScreen.Get()) view->OnClose();
}

void Level::Unpause(bool resumeMusic) {
    // Undoes one Pause, so a second call must not reach ResumeGame or lower the music pause count
    // again.
    if (!isPausing) return;
    pauseScreen.Reset();
    ResumeGame();
    isPausing = false;
    if (resumeMusic) ResumeMusic();
    UpdateAudioUserOffset();  // the player may have changed it in the settings
    UpdateVideoSettings();
}

void Level::PauseMusic() {
    if (!hasMusic) return;
    // The old count is tested: at 0 this call goes on to hold the song, at 1 or more it just adds
    // another holder.
    if (musicPauseCount++ > 0) return;  // already held
    if (needPlayMusic) return;          // nothing is scheduled
    engine::AudioSource* source = musicSource.Get();
    if (!source) return;
    if (GetAudioTime() > 0) {
        source->Pause();
        songClock.Pause();
    } else {
        // Still before the song's start: it is scheduled anew when the level can play.
        source->Stop();
        needPlayMusic = true;
    }
}

void Level::ResumeMusic() {
    songClock.RequestSnap();
    if (!hasMusic || musicPauseCount == 0) return;
    // After two PauseMusic calls the first resume leaves 1 and returns; the second reaches 0 and
    // lets the song go on.
    if (--musicPauseCount > 0) return;  // another pause still holds the song
    // A song stopped before its start is not paused but waiting: UpdateLevel schedules it once the
    // count is 0 and the level can play.
    if (needPlayMusic) return;
    songClock.Resume();
    if (engine::AudioSource* source = musicSource.Get()) source->UnPause();
}

void Level::Retry() {
    if (Base::LevelHost* h = GetHost()) h->RetryLevel();
}

void Level::Skip() {
    if (Base::LevelHost* h = GetHost()) h->SkipLevel();
}

void Level::Back() {
    Base::LevelHost* h = GetHost();
    Orvane::SDK::TrackingManager::Instance()->SendEvent("main_menu", h ? h->GetLevelName() : "");
    if (h) h->BackToPlaylist();
}

void Level::StartMusic() {
    if (engine::AudioSource* source = musicSource.Get()) source->volume = 1;
    UpdateAudioUserOffset();
    needPlayMusic = false;
    musicPauseCount = 0;
    PlayMusic(map.leadInTime);
}

void Level::PlayMusic(int startTime) {
    // startTime comes in ms and the clock takes seconds. A lead-in of 2000 puts the song's time 0
    // at 3 s from now.
    const double audioStart = songClock.Schedule(startTime / 1000.0, hasMusic);
    if (hasMusic)
        if (engine::AudioSource* source = musicSource.Get()) source->PlayScheduled(audioStart);
    // Gives the track time its countdown value before the first clock update: a lead-in of 2000 ms
    // with an offset of 50 ms starts at -3.05.
    currentTrackTime = -audioUserOffset / 1000.0 - songClock.GetStartDelay();
}

void Level::UpdateAudioUserOffset() {
    SoundSystem* s = SoundSystem::Instance();
    audioUserOffset = (s ? s->GetAudioOffset() : 0.0f) + static_cast<float>(baseAudioOffset);
}

}  // namespace Music

/*
 * Drives a car down a road whose notes, events and scenery are placed by distance. BeginLevel
 * checks the data, builds pools, lays the intro road and spawns the car; a failure goes through
 * FailBegin, and the next UpdateLevel returns to the song list. In play, each frame steers the
 * car, extends the road, moves the car along it and then tests the active targets against the
 * stretch just driven. A crash runs from CheckRevive to the host's revive offer, and ends in
 * EndRevive or SetLose.
 */
#include "gameplay/drive/DriveLevel.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "gameplay/drive/ColorModifierReceiver.h"
#include "gameplay/drive/RailObject.h"
#include "gameplay/drive/camera/CameraShake.h"
#include "gameplay/drive/camera/GameCamera.h"
#include "gameplay/drive/car/Car.h"
#include "gameplay/drive/lines/Line.h"
#include "gameplay/drive/targets/Target.h"
#include "gameplay/track/RaceTrack.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "shell/components/HapticFeedback.h"

DG_REGISTER_COMPONENT(DriveGame::DriveLevel)

using engine::Quat;
using engine::Vec3;

namespace DriveGame {

namespace {
constexpr const char* TAG = "[DriveLevel] ";

void SendEvent(const std::string& name, const std::string& value) {
    Orvane::SDK::TrackingManager::Instance()->SendEvent(name, value);
}
}  // namespace

Car* DriveLevel::GetCar() const { return car.Get(); }
GameCamera* DriveLevel::GetGameCamera() const { return gameCamera.Get(); }
float DriveLevel::GetCarX() const {
    Car* c = car.Get();
    return c ? c->GetX() : 0.0f;
}

// ---------------------------------------------------------------- life cycle

void DriveLevel::Awake() {
    Level::Awake();
    screenWidth = static_cast<float>(engine::Input::screenWidth());
    // One counter for each rail kind: the number of its next object, used by ProcessRailObjects.
    railObjectNextIndices.assign(railObjectsData.size(), 0);
    activeTargets.clear();
    lineIndices.clear();
    linePositions.clear();
    trackLengthCache.clear();
    bakedLengths.reset();
    bakedLengthsRead = false;
    trackPools.clear();
    activeTracks.clear();
}

void DriveLevel::BeginLevel(bool isRefresh) {
    Level::BeginLevel(isRefresh);
    if (!hasStarted) return;  // the beatmap could not be read; the music level goes back
    if (Base::LevelHost* h = GetHost()) h->StopBackgroundMusicClip();
    // A banner that changes under the player's thumb mid-song draws a stray tap.
    if (MopubMediation* ads = MopubMediation::Instance()) ads->SetBannerAutorefresh(false);
    if (screenWidth <= 0) screenWidth = static_cast<float>(engine::Input::screenWidth());

    // Validation comes before the pools and the road because it also fills `tracks` and counts the
    // intro pieces.
    if (!ValidateLevel()) return;
    CreatePools();

    activeTargets.clear();
    steeringIntent = {};
    curSectionIndex = 0;
    reportedNoColorReceiver = false;
    // Rail objects are counted from a point UNSPAWN_DISTANCE behind the start, so the scenery also
    // covers the road at the car's back.
    startZ = GetCurrentDistance() - UNSPAWN_DISTANCE;

    // ValidateLevel does not check the intro piece when introTrackCount is 0, so its length is
    // asked for only when there are pieces to lay.
    const float h = introPieceCount > 0 ? *GetTrackLength(introTrackName) : 0.0f;
    // The intro lies before distance zero: three pieces of length 20 start at -60 and take up the
    // 60 units up to 0.
    endTrackPosition = Vec3(0, 0, -h * static_cast<float>(introPieceCount));
    endTrackRotation = Quat::Identity();
    endTrackDistance = -h * static_cast<float>(introPieceCount);
    for (int i = 0; i < introPieceCount; ++i) SpawnTrack(introTrackName);

    SpawnCar();
    Car* c = car.Get();
    if (!c) return;  // refused in SpawnCar

    lastCarPos = c->GetPosition();
    if (GameCamera* gc = gameCamera.Get()) gc->SetupCar(c);
    // Puts the car on the road and sets the camera before the first frame, since UpdateLevel does
    // so only once CanPlay holds.
    ProcessCar(GetCurrentDistance(), true);
    c->StartThrusters();
    isInvincible = false;
    invincibleTime = 0;
    isCrashed = false;
}

void DriveLevel::EndLevel(bool isRefresh) {
    Level::EndLevel(isRefresh);
    // Comes after the base call, and hands the menu music the position where the level's song
    // stopped. This and the banner line undo what BeginLevel set.
    if (Base::LevelHost* h = GetHost()) h->PlayBackgroundMusicClip(static_cast<float>(GetMusicStopTime()));
    if (MopubMediation* ads = MopubMediation::Instance()) ads->SetBannerAutorefresh(true);
}

// The base BeginLevel has already run by now, so hasStarted and the music source have to be taken
// back here. Leaving the level is left to UpdateLevel, which sees driveBeginFailed.
void DriveLevel::FailBegin(const std::string& why) {
    engine::Log::Error(std::string(TAG) + name() + ": " + why + "; the level does not begin");
    driveBeginFailed = true;
    hasStarted = false;
    if (engine::AudioSource* source = musicSource.Get()) source->Stop();
}

// Stops at the first problem, which it reports through FailBegin. On success `tracks` holds the
// runs that can be laid.
bool DriveLevel::ValidateLevel() {
    // With a section of 0 beats the loop in UpdateSection would never end.
    if (sectionBeatCount < 1) {
        FailBegin("sectionBeatCount is " + std::to_string(sectionBeatCount) + ", below one beat");
        return false;
    }
    // Written as !(x > 0) so that NaN is refused as well; isfinite then refuses infinity.
    if (!(runSpeed > 0) || !std::isfinite(runSpeed)) {
        FailBegin("runSpeed must be a positive number");
        return false;
    }
    if (introTrackCount < 0) {
        FailBegin("introTrackCount is negative");
        return false;
    }
    // The latest time of all notes, hit events and plain events, since each list may reach further
    // than the others.
    int32_t last = 0;
    for (const Music::HitObject& n : map.hitObjects) last = std::max(last, n.Time);
    for (const Music::EventData& e : map.hitEvents) last = std::max(last, e.Time);
    for (const Music::EventData& e : map.events) last = std::max(last, e.Time);
    if (last > MAX_MAP_TIME) {
        FailBegin("the map reaches " + std::to_string(last) + " ms, past " + std::to_string(MAX_MAP_TIME) +
                  " ms of song");
        return false;
    }
    // An empty optional means there is no template; a length that is zero, negative, NaN or
    // infinite gets its own message.
    auto checkLength = [this](const std::string& trackName, const char* what) {
        std::optional<float> length = GetTrackLength(trackName);
        if (!length) {
            FailBegin(std::string(what) + " \"" + trackName + "\" has no road-piece template");
            return false;
        }
        if (!(*length > 0) || !std::isfinite(*length)) {
            FailBegin(std::string(what) + " \"" + trackName + "\" has no length");
            return false;
        }
        return true;
    };
    if (introTrackCount > 0 && !checkLength(introTrackName, "the intro piece")) return false;
    if (!CountIntroPieces()) return false;

    // Filled anew at each begin, so that a second one does not append the runs twice. The map
    // itself keeps the dropped runs.
    tracks.clear();
    for (const Music::TrackData& run : map.tracks) {
        // A run without pieces costs only a warning and its name is not checked; a run that is
        // kept but has an unknown piece stops the level.
        if (run.Count < 1) {
            engine::Log::Warning(std::string(TAG) + "the track run \"" + run.Name + "\" has the count " +
                                 std::to_string(run.Count) + " and is dropped");
            continue;
        }
        if (!checkLength(run.Name, "the track run")) return false;
        tracks.push_back(run);
    }
    if (tracks.empty()) {
        FailBegin("the map has no usable track run");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- notes and events

bool DriveLevel::SpawnHitObject(int index) {
    Music::HitObject& note = map.hitObjects[static_cast<size_t>(index)];
    // False means the note is still SPAWN_DISTANCE or more ahead. True means it has been dealt
    // with, even if its type places nothing or its template is missing.
    if (GetNoteDistance(note.Time) - GetCurrentDistance() >= SPAWN_DISTANCE) return false;
    switch (note.Type) {
        case Music::HitType::obstacle:
            SpawnObstacle(note);
            break;
        case Music::HitType::line:
            SpawnLine(note, index);
            break;
        case Music::HitType::point:
            SpawnPoint(note, note.Index != 0 ? blockBigTemplate : blockSmallTemplate);
            break;
        default:
            break;
    }
    return true;
}

// Init receives the flat coordinates (offset across, distance along), while the transform receives
// the matching point and turn on the road. The note is null for ticks and checkpoints.
void DriveLevel::PlaceTarget(Target* target, float distance, float offset, Music::HitObject* note) {
    target->Init(Vec3(offset, 0, distance));
    target->SetHitObject(note);
    Vec3 p;
    Quat r;
    GetTransform(distance, offset, p, r);
    target->SetTransform(p, r);
}

// Spawns the template and returns it as a T, or null. Each error is logged once: under the kind's
// name when there is no template, under the template's path when it holds something else.
template <class T>
T* DriveLevel::SpawnAs(const std::shared_ptr<engine::Template>& templ, const char* what) {
    if (!templ) {
        if (reportedMissing.insert(what).second)
            engine::Log::Error(std::string(TAG) + "no " + what + " template: nothing of the kind is placed");
        return nullptr;
    }
    Music::LevelItem* item = SpawnItem(*templ, nullptr);
    T* t = dynamic_cast<T*>(item);
    if (!t) {
        if (reportedMissing.insert(templ->resourcePath).second)
            engine::Log::Error(std::string(TAG) + "the template \"" + templ->resourcePath + "\" holds no " +
                               what);
        // An item of another type would otherwise stay in the level with nobody using it.
        if (item) engine::Object::Destroy(item->gameObject());
    }
    return t;
}

Target* DriveLevel::SpawnPoint(Music::HitObject& note, const std::shared_ptr<engine::Template>& templ) {
    // Done before the spawn, so the note is used up even when no target comes of it.
    note.SetActive(false);
    Target* target = SpawnAs<Target>(templ, "target");
    if (!target) return nullptr;
    PlaceTarget(target, GetNoteDistance(note.Time), GetNoteOffset(note.Lane), &note);
    // Walks back from the newest target and links both ways with the notes close in time, ending
    // at the first one LINKED_NOTE_RANGE or more away. Targets without a note are passed over;
    // obstacles do carry one and take part.
    for (auto it = activeTargets.rbegin(); it != activeTargets.rend(); ++it) {
        Target* other = it->Get();
        if (!other || !other->GetHitObject()) continue;
        // Widened to 64 bits so that the difference of two 32-bit times cannot overflow.
        if (std::abs(static_cast<int64_t>(other->GetHitObject()->Time) - note.Time) >= LINKED_NOTE_RANGE)
            break;
        other->AddLinkedTarget(target);
        target->AddLinkedTarget(other);
    }
    // Added after the walk, so the target does not link to itself.
    activeTargets.emplace_back(target);
    return target;
}

// For targets that stand for no note, such as the ticks of a hold line: they get no links, and a
// hit on one is recorded with a null note.
Target* DriveLevel::SpawnPoint(float distance, float offset, const std::shared_ptr<engine::Template>& templ) {
    Target* target = SpawnAs<Target>(templ, "target");
    if (!target) return nullptr;
    PlaceTarget(target, distance, offset, nullptr);
    activeTargets.emplace_back(target);
    return target;
}

// Looks for no links itself, but a point spawned later may still link to the obstacle.
Target* DriveLevel::SpawnObstacle(Music::HitObject& note) {
    note.SetActive(false);
    Target* target = SpawnAs<Target>(blockObstacleTemplate, "obstacle");
    if (!target) return nullptr;
    PlaceTarget(target, GetNoteDistance(note.Time), GetNoteOffset(note.Lane), &note);
    activeTargets.emplace_back(target);
    return target;
}

// Places a whole hold line at once: the start note, every later line note of the same Index up to
// the one marked "end", and ticks in between. Without an "end" it searches to the end of the map.
// The notes gathered are made inactive because they are placed here and not at their own turn.
Line* DriveLevel::SpawnLine(Music::HitObject& note, int startIndex) {
    note.SetActive(false);
    lineIndices.assign(1, startIndex);
    for (size_t i = static_cast<size_t>(startIndex) + 1; i < map.hitObjects.size(); ++i) {
        Music::HitObject& next = map.hitObjects[i];
        if (next.Type != Music::HitType::line || next.Index != note.Index) continue;
        lineIndices.push_back(static_cast<int>(i));
        next.SetActive(false);
        if (next.HasParameter("end")) break;
    }

    linePositions.clear();
    Line* line = SpawnAs<Line>(lineTemplate, "hold line");
    // Without a line object the nodes and ticks are still placed; just the drawn path is missing.
    const float offsetTickZ = line ? line->offsetTickZ : 0.0f;
    const float offsetZ = line ? line->offsetZ : 0.0f;
    // The shift goes along the target's own forward direction, so the path follows the road where
    // it turns.
    auto pathPoint = [](Target* t, float shift) {
        const engine::Transform& tr = t->transform();
        return tr.localPosition() + tr.localRotation() * Vec3::Forward() * shift;
    };

    float prevZ = 0, prevX = 0;
    for (size_t k = 0; k < lineIndices.size(); ++k) {
        Music::HitObject& n = map.hitObjects[static_cast<size_t>(lineIndices[k])];
        const float z = GetNoteDistance(n.Time);
        const float x = GetNoteOffset(n.Lane);
        if (k > 0) {
            // One tick for each 8 units, strictly between the nodes. The 0.001 keeps an exact
            // multiple from counting its end: a gap of 8 gives none, 16 gives one in the middle,
            // 20 gives two at a third and two thirds. A gap of 0 gives -1 and the loop is skipped.
            const int ticks = static_cast<int>(std::floor((z - prevZ) * 0.125f - 0.001f));
            for (int i = 1; i <= ticks; ++i) {
                const float f = static_cast<float>(i) / static_cast<float>(ticks + 1);
                if (Target* tick =
                        SpawnPoint(prevZ + (z - prevZ) * f, prevX + (x - prevX) * f, blockTickTemplate))
                    linePositions.push_back(pathPoint(tick, offsetTickZ));
            }
        }
        // The node follows its ticks so that the path points stay in road order.
        if (Target* node = SpawnPoint(n, blockLineTemplate))
            linePositions.push_back(pathPoint(node, offsetZ));
        prevZ = z;
        prevX = x;
    }
    if (line) {
        // The first Init hands over the path, the second the place of the last node, which prevX
        // and prevZ still hold.
        line->Init(linePositions);
        line->Init(Vec3(prevX, 0, prevZ));
    }
    return line;
}

// As this is the one name let through, CheckHitEvent places a checkpoint without looking at the
// name again.
bool DriveLevel::IsHitEvent(std::string_view eventName) const { return eventName == "checkpoint"; }

bool DriveLevel::CheckHitEvent(int index) {
    const Music::EventData& e = map.hitEvents[static_cast<size_t>(index)];
    if (GetNoteDistance(e.Time) - GetCurrentDistance() >= SPAWN_DISTANCE) return false;
    SpawnCheckpoint(e);
    return true;
}

Target* DriveLevel::SpawnCheckpoint(const Music::EventData& event) {
    Target* target = SpawnAs<Target>(checkpointTemplate, "checkpoint");
    if (!target) return nullptr;
    // Offset 0 puts it in the middle of the road.
    PlaceTarget(target, GetNoteDistance(event.Time), 0, nullptr);
    activeTargets.emplace_back(target);
    return target;
}

// "set_color" passes its parameters on as the modifier's name and "reset_color" passes none. The
// receiver is looked up at each event, because its object may be gone by then. Other events go to
// the music level.
void DriveLevel::ProcessEvent(const Music::EventData& data, int64_t timeOffset) {
    if (data.Name == "set_color" || data.Name == "reset_color") {
        ColorModifierReceiver* r = ColorModifierReceiver::Instance();
        if (r) {
            r->SetColorModifier(data.Name == "set_color" ? std::optional<std::string>(data.Parameters)
                                                         : std::nullopt);
        } else if (!reportedNoColorReceiver) {
            // A chart with moods in a scene without lighting: say so once, not at every event.
            reportedNoColorReceiver = true;
            engine::Log::Warning("[DriveLevel] \"" + data.Name + "\" at " + std::to_string(data.Time) +
                                 " ms: the scene has no lighting manager; colour moods are ignored");
        }
    } else {
        Level::ProcessEvent(data, timeOffset);
    }
}

void DriveLevel::ProcessRailObjects(float curDistance) {
    // Resizing keeps the counters there are; new kinds start at 0.
    railObjectNextIndices.resize(railObjectsData.size(), 0);
    for (size_t i = 0; i < railObjectsData.size(); ++i) {
        const RailObjectData& kind = railObjectsData[i];
        // Without a template or a positive gap the kind could never be placed past.
        if (!kind.templateObject || !(kind.gap > 0)) continue;
        int& n = railObjectNextIndices[i];
        for (;;) {
            // Worked out from n instead of being added up, so rounding does not build up. With
            // startZ -50, startOffset 10 and gap 30 the objects stand at -40, -10, 20 and so on.
            const float z = startZ + kind.startOffset + kind.gap * static_cast<float>(n);
            if (z - curDistance >= SPAWN_DISTANCE) break;
            Music::LevelItem* item =
                SpawnItem(*kind.templateObject, Vec3(0, 0, z), Quat::Identity(), nullptr);
            if (auto* rail = dynamic_cast<RailObject*>(item)) rail->Init(z);
            // Counts on even when nothing was spawned; otherwise the loop would stay at the same z
            // for ever.
            ++n;
        }
    }
}

// ---------------------------------------------------------------- the car

void DriveLevel::SpawnCar() {
    // A car named by the scene wins. The choice then stays at its defaults, with no look, and
    // ApplyGarageLook changes neither colour nor finish.
    std::shared_ptr<engine::Template> templ = carTemplate;
    Base::CarChoice choice;
    if (!templ) {
        // The scene names no car: the garage's choice drives.
        if (Base::LevelHost* h = GetHost()) choice = h->ChooseCar();
        if (choice.car) {
            templ = carTemplate = choice.car;
            SendEvent("car_start", choice.carName);
        }
    }
    if (!templ) {
        FailBegin("there is no car to drive");
        return;
    }
    Car* c = SpawnAs<Car>(templ, "car");
    if (!c) {
        FailBegin("the car template holds no car");
        return;
    }
    car = engine::Ref<Car>(c);
    ApplyGarageLook(choice);
}

void DriveLevel::ApplyGarageLook(const Base::CarChoice& choice) {
    Car* c = car.Get();
    if (!c) return;
    if (choice.hasLook) {
        SendEvent("color_start", std::to_string(choice.color));
        SendEvent("pfinish_start", std::to_string(choice.finishType));
        SendEvent("wheel_start", std::to_string(choice.wheel));
        SendEvent("hat_start", std::to_string(choice.hat));
        c->SetColor(choice.colorValue);
        c->SetFinishType(static_cast<CarFinishType>(choice.finishType));
        // The scene's own wheels and hat, where it sets them, win over the garage's.
        if (!wheelTemplate) wheelTemplate = choice.wheelTemplate;
        if (!hatTemplate) hatTemplate = choice.hatTemplate;
    }
    // Outside the hasLook branch, so that wheels and a hat set by the scene are put on even
    // without a saved look.
    if (wheelTemplate) c->SetWheel(wheelTemplate);
    if (hatTemplate)
        c->SetHat(hatTemplate);
    else
        c->UnsetHat();
}

// ---------------------------------------------------------------- play

void DriveLevel::UpdateLevel(float dt) {
    if (driveBeginFailed) {
        // Asks the host just once, though the level may be stepped again before it is gone.
        if (!leftAfterDriveFailure) {
            leftAfterDriveFailure = true;
            engine::Log::Info(std::string(TAG) + name() + " did not begin: back to the song list");
            if (Base::LevelHost* h = GetHost()) h->BackToPlaylist();
        }
        return;
    }
    Level::UpdateLevel(dt);
    if (!hasStarted) return;
    // Steering comes before ProcessCar, which reads the car's x to place it. This and the camera
    // step also run while CanPlay is false, for example when the car is not running.
    if (Car* c = car.Get()) c->Steer(steeringIntent);
    if (GameCamera* gc = gameCamera.Get()) gc->UpdateCarTransform();
    if (!CanPlay()) return;

    // Below the CanPlay check, so the protection does not run down while play is halted.
    if (isInvincible) {
        invincibleTime -= dt;
        if (invincibleTime <= 0) {
            invincibleTime = 0;
            isInvincible = false;
            if (Car* c = car.Get()) c->ShowInvincibleEffect(false);
        }
    }
    const float d = GetCurrentDistance();
    // The order counts: the road is extended before the car is put on it, and the targets are
    // tested last because the test needs the car's new position.
    ProcessTrack(d);
    ProcessRailObjects(d);
    ProcessCar(d, false);
    ProcessTarget();
    UpdateSection();
}

// With 16 beats to a section, beat 16 still belongs to section 0 and beat 16.5 to section 1; a
// jump to beat 40 steps the index twice, to 2. The index does not go back here.
void DriveLevel::UpdateSection() {
    const double b = GetBeatCount();
    const double s = sectionBeatCount;
    while (b - s * curSectionIndex > s) ++curSectionIndex;
}

bool DriveLevel::CanPlay() const {
    Car* c = car.Get();
    return Level::CanPlay() && c && c->IsRunning();
}

// The map is not over while a target is still waiting to be hit or passed.
bool DriveLevel::HasEndedMap() const { return Level::HasEndedMap() && activeTargets.empty(); }

// Puts the car at this distance, keeping its sideways position, and picks the camera: "intro" well
// before distance zero, "outro" after the end, and otherwise the one named by the road piece
// ahead.
void DriveLevel::ProcessCar(float distance, bool force) {
    Car* c = car.Get();
    if (!c) return;
    Vec3 p;
    Quat r;
    GetTransform(distance, c->GetX(), p, r);
    c->SetTransform(p, r);
    GameCamera* gc = gameCamera.Get();
    if (gc) gc->SetFollowTransform(p, r);

    std::string cameraName;
    if (distance < -INTRO_TIME * runSpeed) {
        cameraName = "intro";
    } else if (!hasEnded) {
        // The car and camera already have their transform, so p and r serve as scratch here; what
        // counts is the piece found CAMERA_PREDICT_TIME ahead, so that the camera changes before
        // the car gets there.
        RaceTrack* ahead = GetTransform(distance + CAMERA_PREDICT_TIME * runSpeed, c->GetX(), p, r);
        cameraName = ahead ? ahead->cameraName : "normal";
    } else {
        cameraName = "outro";
    }
    if (gc) gc->SetActiveCamera(cameraName, force);
}

void DriveLevel::OnTouchDown(engine::Vec2 position, float dt) {
    Level::OnTouchDown(position, dt);
    // The finger and the car are both noted at touch-down, so a drag moves the car by the finger's
    // travel and does not make it jump to the finger.
    lastScreenPos = position;
    lastX = GetCarX();
}

void DriveLevel::OnTouchDrag(engine::Vec2 position, float dt) {
    if (!car.Get()) return;
    const float width = screenWidth > 0 ? screenWidth : 1.0f;
    // A drag across half the screen moves the target by half of TOUCH_SENSITIVITY. Once the level
    // has ended the car is drawn to the middle, wherever the finger is.
    const float target = hasEnded ? 0.0f : lastX + (position.x - lastScreenPos.x) / width * TOUCH_SENSITIVITY;
    // Stored only; UpdateLevel hands it to the car at its next step.
    steeringIntent = {true, target};
}

void DriveLevel::OnTouchUp(engine::Vec2 position, float dt) { steeringIntent.held = false; }

// Tests each active target against the car's way from its last position to the present one, so a
// fast car cannot skip a target between two frames. Targets stay in the list while their result is
// None.
void DriveLevel::ProcessTarget() {
    Car* c = car.Get();
    if (!c) return;
    const Vec3 cur = c->GetPosition();
    const Vec3 last = lastCarPos;
    const float w = c->width;
    // The cap keeps a long car from reaching targets too far from its position.
    const float len = std::min(c->length, MAX_HIT_DETECTION_CAR_LENGTH);

    // Compacted in place; a hit can end the level or crash the car, but it adds no target.
    size_t write = 0;
    for (size_t i = 0; i < activeTargets.size(); ++i) {
        Target* t = activeTargets[i].Get();
        bool keep = false;
        if (t && !t->IsDeleted()) {
            const Music::HitResult result = t->CheckHit(last, cur, w, len);
            if (result == Music::HitResult::None) {
                keep = true;
            } else {
                // Any result but None gets here, so misses are recorded too, as long as the target
                // has a score. The hit effects below are for Good and Normal alone.
                if (t->score > 0) RecordHit(t->score, t->GetHitObject(), result, t->IsEnableCombo());
                if (result == Music::HitResult::Good || result == Music::HitResult::Normal) {
                    t->Hit();
                    // Fetched again instead of using c, since the calls above can change the
                    // level's state.
                    if (Car* hitCar = car.Get()) {
                        hitCar->HitTarget();
                        hitCar->IgniteThrusters(THRUSTER_HIT_TIME);
                    }
                }
            }
        }
        if (keep) activeTargets[write++] = activeTargets[i];
    }
    activeTargets.resize(write);
    // The next sweep starts where this one ended, leaving no gap between them.
    lastCarPos = cur;
}

int DriveLevel::GetResultCount(Music::HitResult result) const {
    // A negative result turns into a huge index here and so counts as 0.
    const auto i = static_cast<size_t>(result);
    return i < resultCounts.size() ? resultCounts[i] : 0;
}

void DriveLevel::OnRecordHit(const Music::HitObject* hitObject, Music::HitResult result) {
    if (const auto i = static_cast<size_t>(result); i < resultCounts.size()) resultCounts[i]++;
    float amount = 0, duration = 0;
    if (result == Music::HitResult::Normal) {
        HapticFeedback::Generate(UIFeedbackType::ImpactLight);
        amount = SHAKE_NORMAL_AMOUNT;
        duration = SHAKE_NORMAL_DURATION;
    } else if (result == Music::HitResult::Good) {
        HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
        amount = SHAKE_GOOD_AMOUNT;
        duration = SHAKE_GOOD_DURATION;
    } else {
        // Other results are counted above but give neither a shake nor haptic feedback.
        return;
    }
    for (const auto& ref : cameraShakes)
        if (CameraShake* s = ref.Get()) s->Shake(amount, duration);
}

void DriveLevel::HitCheckpoint() {
    Level::HitCheckpoint();
    checkpointCount++;
    if (Car* c = car.Get()) c->IgniteThrusters(THRUSTER_CHECKPOINT_TIME);
}

// Starts the crash when the car meets a target. isCrashed stays set until EndRevive, so further
// targets met in the meantime do not blow the car up again.
void DriveLevel::CheckRevive(engine::Component* obj) {
    if (isPausing || hasEnded || isInvincible || isCrashed) return;
    Target* target = dynamic_cast<Target*>(obj);
    Car* c = car.Get();
    if (!target || !c) return;
    isCrashed = true;
    for (const auto& ref : cameraShakes)
        if (CameraShake* s = ref.Get()) s->Shake(SHAKE_EXPLODE_AMOUNT, SHAKE_EXPLODE_DURATION);
    if (GameCamera* gc = gameCamera.Get()) {
        // Kept before "explode" replaces it; EndRevive goes back to this camera.
        prevActiveCamera = gc->GetActiveCameraName();
        gc->SetActiveCamera("explode", false);
    }
    PauseMusic();
    c->ExplodeInstant(target);
}

// Without a host or a possible offer the level is lost at once. A screen that cannot be shown
// counts as a refusal and ends the same way.
void DriveLevel::CheckRevivePopup() {
    Base::LevelHost* h = GetHost();
    if (!h || !h->CanOfferRevive()) {
        SetLose();
        return;
    }
    if (!ShowReviveView()) OnReviveFailed();
}

bool DriveLevel::ShowReviveView() {
    Base::LevelHost* h = GetHost();
    // The level is passed twice: as the level the screen links to and as the receiver of the
    // answer.
    return h && h->ShowReviveView(*this, *this);
}

// Only starts the car's return. The music stays paused and isCrashed stays set until EndRevive.
void DriveLevel::OnRevive() {
    if (GameCamera* gc = gameCamera.Get()) gc->SetActiveCamera("revive", false);
    if (Car* c = car.Get()) c->Revive();
}

void DriveLevel::OnReviveFailed() { SetLose(); }

void DriveLevel::EndRevive() {
    if (GameCamera* gc = gameCamera.Get()) gc->SetActiveCamera(prevActiveCamera, false);
    ResumeMusic();
    // Set before isCrashed is cleared, so that CheckRevive ignores the obstacles still standing
    // around the crash.
    SetInvincible(REVIVE_INVINCIBLE_TIME);
    isCrashed = false;
}

void DriveLevel::SetInvincible(float time) {
    if (!isInvincible) {
        invincibleTime = time;
        isInvincible = true;
        if (Car* c = car.Get()) c->ShowInvincibleEffect(true);
    } else {
        // A second call can lengthen the protection but not cut it: with 3 seconds left, asking
        // for 1 leaves 3.
        invincibleTime = std::max(invincibleTime, time);
    }
}

void DriveLevel::UpdateVideoSettings() { Level::UpdateVideoSettings(); }

}  // namespace DriveGame

#pragma once
// The game's level: a music level in which the song's time becomes distance along a road.
//
// Track space. z is the distance along the road (the car is at z = song time x runSpeed),
// x the lateral offset from the road's centre line, positive to the right on every road
// piece, +Y up. A note's x is (Lane - (numLanes - 1) / 2) x laneWidth and its z is
// runSpeed x Time / 1000. Everything on the road (car, targets, hold lines, rail objects,
// cameras) asks GetTransform for the world pose at a (distance, offset) pair; the road
// piece that holds the distance answers.
//
// The road. Pieces are pooled per template name: the pools are sized at the level start by
// simulating the road over a window of SPAWN_DISTANCE + UNSPAWN_DISTANCE units, and
// pieces are then only moved, reset and switched on and off. Each playable frame the road
// is laid up to SPAWN_DISTANCE ahead of the car and pieces more than UNSPAWN_DISTANCE
// behind it are taken off. A pool that turns out too small (a long hold line asks for
// road far ahead) grows by one piece instead of taking a piece from under the car. The intro
// pieces end at 0 and reach back past the car's start: at least introTrackCount of them, more
// when the lead-in is long, and the intro's pool holds them all.
//
// The level start refuses what would make laying the road loop for ever or fail later: a
// run or intro name without a template, a template of no length, a map without any usable
// run, a section length below one beat, and notes or events past MAX_MAP_TIME (a hold line
// reaching that far would need its road and ticks all at once), and a lead-in that would need
// more than MAX_INTRO_PIECE_COUNT intro pieces. The level then does not
// begin and goes back to the song list, logged. Runs with a count below 1 are dropped, logged.
//
// The car is the scene's carTemplate, else the garage's (the catalogue's default car until
// the user record names an active one), with its saved paint, finish, wheel and hat. A car,
// wheel or hat that the catalogue or the templates lack falls back to the default car, the
// car's default wheel, or no hat, logged; without any car the level does not begin.
//
// Play. Each playable frame the car is placed on the road, the camera is chosen from the
// road piece half a second ahead, and the car's path over the frame is tested against
// every active target in placement order. A hit on an obstacle crashes the car; while the
// crash runs (and for REVIVE_INVINCIBLE_TIME after a revive) further obstacles do
// nothing. Once the explosion has played out the revive screen is offered when a reward
// video is ready (or in the debug mode); a refusal, or a screen that cannot be shown, is a
// loss. When the map is used up the win follows FADE_OUT_TIME later.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/drive/SteeringIntent.h"
#include "gameplay/music/EventData.h"
#include "gameplay/music/HitObject.h"
#include "gameplay/music/HitResult.h"
#include "gameplay/music/Level.h"
#include "gameplay/track/SegmentLengths.h"

class RaceTrack;
class CameraShake;
namespace engine {
class Transform;
}

namespace DriveGame {

class Car;
class Target;
class Line;
class GameCamera;

class DriveLevel : public Music::Level {
    DG_COMPONENT("DriveGame.DriveLevel")
public:
    // One kind of decoration placed along the road every `gap` units from startZ + startOffset.
    struct RailObjectData {
        std::shared_ptr<engine::Template> templateObject;
        float startOffset = 0;
        float gap = 0;
        template <class V>
        void Fields(V& v) {
            v("template", templateObject);
            v("startOffset", startOffset);
            v("gap", gap);
        }
    };

    static constexpr float SPAWN_DISTANCE = 500;
    static constexpr float UNSPAWN_DISTANCE = 50;
    static constexpr float INTRO_TIME = 2.0f;
    static constexpr float CAMERA_PREDICT_TIME = 0.5f;
    static constexpr float MAX_HIT_DETECTION_CAR_LENGTH = 2.0f;
    static constexpr float TOUCH_SENSITIVITY = 20.0f;
    static constexpr float SHAKE_GOOD_AMOUNT = 1.5f;
    static constexpr float SHAKE_GOOD_DURATION = 0.3f;
    static constexpr float SHAKE_NORMAL_AMOUNT = 1.0f;
    static constexpr float SHAKE_NORMAL_DURATION = 0.3f;
    static constexpr float SHAKE_EXPLODE_AMOUNT = 3.0f;
    static constexpr float SHAKE_EXPLODE_DURATION = 0.35f;
    static constexpr float REVIVE_INVINCIBLE_TIME = 2.0f;
    static constexpr float MAX_LINE_TICK_DISTANCE = 8.0f;
    static constexpr float THRUSTER_CHECKPOINT_TIME = 2.0f;
    static constexpr float THRUSTER_HIT_TIME = 0.5f;
    static constexpr int LINKED_NOTE_RANGE = 50;          // ms
    static constexpr int32_t MAX_MAP_TIME = 3600 * 1000;  // ms: an hour of song
    static constexpr int MAX_INTRO_PIECE_COUNT = 1000;

    // ---------------------------------------------------------------- settings

    std::vector<RailObjectData> railObjectsData;
    std::string envName;  // sub-folder of the road templates; empty for none
    engine::Ref<GameCamera> gameCamera;
    float trackWidth = 12;
    float numLanes = 3;
    float laneWidth = 3;
    float runSpeed = 64;  // units per second of song time
    std::vector<engine::Ref<CameraShake>> cameraShakes;
    // Set in a scene that fixes the car; else the garage's choice.
    std::shared_ptr<engine::Template> carTemplate;
    // Override the garage's choice when set.
    std::shared_ptr<engine::Template> wheelTemplate;
    std::shared_ptr<engine::Template> hatTemplate;
    std::shared_ptr<engine::Template> blockBigTemplate;
    std::shared_ptr<engine::Template> blockSmallTemplate;
    std::shared_ptr<engine::Template> lineTemplate;
    std::shared_ptr<engine::Template> blockLineTemplate;
    std::shared_ptr<engine::Template> blockTickTemplate;
    std::shared_ptr<engine::Template> blockObstacleTemplate;
    std::shared_ptr<engine::Template> checkpointTemplate;
    int sectionBeatCount = 16;
    engine::Ref<engine::Object> trackRoot;  // parent of the pooled road pieces
    std::string introTrackName = "Intro";
    // The fewest intro pieces laid before 0; more when the lead-in puts the car's start further
    // back (none at all when 0).
    int introTrackCount = 1;

    template <class V>
    void Fields(V& v) {
        Level::Fields(v);
        v("railObjectsData", railObjectsData);
        v("envName", envName);
        v("gameCamera", gameCamera);
        v("trackWidth", trackWidth);
        v("numLanes", numLanes);
        v("laneWidth", laneWidth);
        v("runSpeed", runSpeed);
        v("cameraShakes", cameraShakes);
        v("carTemplate", carTemplate);
        v("wheelTemplate", wheelTemplate);
        v("hatTemplate", hatTemplate);
        v("blockBigTemplate", blockBigTemplate);
        v("blockSmallTemplate", blockSmallTemplate);
        v("lineTemplate", lineTemplate);
        v("blockLineTemplate", blockLineTemplate);
        v("blockTickTemplate", blockTickTemplate);
        v("blockObstacleTemplate", blockObstacleTemplate);
        v("checkpointTemplate", checkpointTemplate);
        v("sectionBeatCount", sectionBeatCount);
        v("trackRoot", trackRoot);
        v("introTrackName", introTrackName);
        v("introTrackCount", introTrackCount);
    }

    // ---------------------------------------------------------------- life cycle

    void Awake() override;
    void BeginLevel(bool isRefresh) override;
    void EndLevel(bool isRefresh) override;
    void UpdateLevel(float dt) override;
    // True when the level start was refused (see the top); the level then only goes back
    // to the song list.
    bool HasBeginFailed() const { return driveBeginFailed; }

    // ---------------------------------------------------------------- the road (DriveLevelRoad.cpp)

    // "Tracks/" [+ envName + "/"] + name.
    std::shared_ptr<engine::Template> GetTrackTemplate(const std::string& name);
    // The length of that template's road piece, cached per name; nothing without a template
    // or a road piece on it. Read from the baked table beside the templates; a piece the
    // table does not know is built once to read it.
    std::optional<float> GetTrackLength(const std::string& name);
    // Lays the next piece of that pool at the end of the road; null without such a pool.
    RaceTrack* SpawnTrack(const std::string& name);
    // Lays the next piece of the track runs; the last run repeats without end.
    RaceTrack* SpawnTrack();
    // Takes pieces more than UNSPAWN_DISTANCE behind off the road and lays it up to
    // SPAWN_DISTANCE ahead.
    void ProcessTrack(float curDistance);
    // The world pose of the road at (distance, offset), laying more road when the distance
    // lies beyond its end; the piece that holds the distance, or null (the pose is then the
    // origin with no rotation).
    RaceTrack* GetTransform(float distance, float offset, engine::Vec3& position, engine::Quat& rotation);

    // ---------------------------------------------------------------- notes, events, decorations

    bool SpawnHitObject(int index) override;
    Target* SpawnPoint(Music::HitObject& note, const std::shared_ptr<engine::Template>& templ);
    Target* SpawnPoint(float distance, float offset, const std::shared_ptr<engine::Template>& templ);
    Line* SpawnLine(Music::HitObject& note, int startIndex);
    Target* SpawnObstacle(Music::HitObject& note);
    bool IsHitEvent(std::string_view name) const override;
    bool CheckHitEvent(int index) override;
    Target* SpawnCheckpoint(const Music::EventData& event);
    void ProcessEvent(const Music::EventData& data, int64_t timeOffset) override;
    // Places the decorations of each railObjectsData kind that come within SPAWN_DISTANCE;
    // each playable frame, after the road is laid.
    void ProcessRailObjects(float curDistance);

    float GetNoteOffset(float lane) const { return (lane - (numLanes - 1) * 0.5f) * laneWidth; }
    float GetNoteDistance(int32_t timeMs) const { return runSpeed * static_cast<float>(timeMs) / 1000.0f; }

    // ---------------------------------------------------------------- play

    bool CanPlay() const override;
    // Every note and event processed, and no target left unresolved.
    bool HasEndedMap() const override;
    // The player's touch writes the steering intent: a drag across the whole screen width
    // moves the target TOUCH_SENSITIVITY units from the car's x at touch down (to the middle
    // once the map has ended), and the touch's end lets go.
    void OnTouchDown(engine::Vec2 position, float dt) override;
    void OnTouchUp(engine::Vec2 position, float dt) override;
    void OnTouchDrag(engine::Vec2 position, float dt) override;
    // What the car is asked to do, handed to it each frame once the level has begun; a driver
    // other than the touch (the play-level bot) writes it here.
    const SteeringIntent& GetSteeringIntent() const { return steeringIntent; }
    void SetSteeringIntent(const SteeringIntent& intent) { steeringIntent = intent; }
    void OnRecordHit(const Music::HitObject* hitObject, Music::HitResult result) override;
    void HitCheckpoint() override;
    // A target's lose trigger: the crash (ignored while pausing, after the end, while
    // invincible, while a crash already runs, or when obj is not a target).
    void CheckRevive(engine::Component* obj) override;
    void OnRevive() override;
    void OnReviveFailed() override;
    void UpdateVideoSettings() override;

    // Places the car at (distance, its x) and switches the camera (at once when forced).
    void ProcessCar(float distance, bool force);
    // The frame's hit tests.
    void ProcessTarget();
    // From the car once its explosion has played out: the revive offer, or the loss.
    void CheckRevivePopup();
    // From the car once its respawn has finished.
    void EndRevive();
    void SetInvincible(float time);

    // ---------------------------------------------------------------- queries

    float GetCarX() const;
    float GetCurrentDistance() const { return static_cast<float>(currentTrackTime) * runSpeed; }
    bool NeedUnspawn(float z) const { return z < GetCurrentDistance() - UNSPAWN_DISTANCE; }
    int GetCurrentSectionIndex() const { return curSectionIndex; }
    Car* GetCar() const;
    GameCamera* GetGameCamera() const;
    bool IsInvincible() const { return isInvincible; }
    float GetInvincibleTime() const { return invincibleTime; }
    float GetScreenWidth() const { return screenWidth; }
    void SetScreenWidth(float width) { screenWidth = width; }
    const std::vector<engine::Ref<Target>>& GetActiveTargets() const { return activeTargets; }
    const std::deque<engine::Ref<RaceTrack>>& GetActiveTracks() const { return activeTracks; }
    // The pool of a template name; null when there is none.
    const std::deque<engine::Ref<RaceTrack>>* GetTrackPool(const std::string& name) const;
    const std::map<std::string, std::deque<engine::Ref<RaceTrack>>>& GetTrackPools() const {
        return trackPools;
    }
    float GetEndTrackDistance() const { return endTrackDistance; }
    // The intro pieces the level start laid: introTrackCount, or enough to reach back past the
    // car's start.
    int GetIntroPieceCount() const { return introPieceCount; }
    engine::Vec3 GetLastCarPosition() const { return lastCarPos; }
    const std::vector<Music::TrackData>& GetTrackRuns() const { return tracks; }
    // Recorded results of notes by kind, and checkpoint gates passed, for the play report.
    int GetResultCount(Music::HitResult result) const;
    int GetCheckpointCount() const { return checkpointCount; }

    // The largest count of pieces of each name that the road holds at once over a window of
    // SPAWN_DISTANCE + UNSPAWN_DISTANCE units, for the intro and the runs given (count and
    // length of each run as in `lengths`). A run whose pieces alone fill the window stops
    // adding pieces: more of them change nothing.
    static std::map<std::string, int> SimulatePoolCounts(const std::string& introName, int introCount,
                                                         float introLength,
                                                         const std::vector<Music::TrackData>& runs,
                                                         const std::map<std::string, float>& lengths);

protected:
    // Refuses the level start (see the top): logged, the song stopped, and the song list
    // opened at the next frame.
    void FailBegin(const std::string& why);
    // Checks the settings, the runs and the map's extent, drops the runs with a count below 1;
    // false (logged) when the level cannot begin.
    bool ValidateLevel();
    // introPieceCount for the song clock's start; false (refused) past MAX_INTRO_PIECE_COUNT.
    bool CountIntroPieces();
    void CreatePools();
    void SpawnCar();
    void ApplyGarageLook(const Base::CarChoice& choice);
    void UpdateSection();
    // Asks the host to show the revive screen, which answers with OnRevive or
    // OnReviveFailed; false when there is nothing to show it on. Either way a screen that cannot
    // be shown counts as a refusal.
    virtual bool ShowReviveView();
    // The item of a template as a T; null (logged once per kind) when the template is
    // missing or holds no T.
    template <class T>
    T* SpawnAs(const std::shared_ptr<engine::Template>& templ, const char* what);
    // The track-space position, note and road pose of a target.
    void PlaceTarget(Target* target, float distance, float offset, Music::HitObject* note);

    std::vector<int> railObjectNextIndices;
    bool isInvincible = false;
    float invincibleTime = 0;
    float startZ = 0;
    engine::Ref<Car> car;
    engine::Vec3 lastCarPos;
    std::vector<engine::Ref<Target>> activeTargets;
    float screenWidth = 0;
    int curSectionIndex = 0;
    bool reportedNoColorReceiver = false;  // a mood event found no lighting manager
    std::vector<int> lineIndices;
    std::vector<engine::Vec3> linePositions;
    std::map<std::string, float> trackLengthCache;
    std::optional<SegmentLengths> bakedLengths;  // the road folder's baked table, once read
    bool bakedLengthsRead = false;
    std::map<std::string, std::deque<engine::Ref<RaceTrack>>> trackPools;
    std::deque<engine::Ref<RaceTrack>> activeTracks;
    engine::Vec3 endTrackPosition;
    engine::Quat endTrackRotation;
    float endTrackDistance = 0;
    std::string prevActiveCamera;
    engine::Vec2 lastScreenPos;
    float lastX = 0;
    int introPieceCount = 0;
    SteeringIntent steeringIntent;

    // The runs still to lay: the beatmap's, less those refused, consumed by SpawnTrack().
    std::vector<Music::TrackData> tracks;
    bool driveBeginFailed = false;
    bool leftAfterDriveFailure = false;
    bool isCrashed = false;  // from the crash until the revive ends or the level is lost
    std::set<std::string> reportedMissing;
    std::array<int, 4> resultCounts{};
    int checkpointCount = 0;
};

}  // namespace DriveGame

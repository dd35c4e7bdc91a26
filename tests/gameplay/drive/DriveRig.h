/*
 * Gives the driving tests a fixture that is used in a fixed order: SetUp registers templates,
 * MakeLevel builds and loads the scene and keeps its level, Start puts the game into RUN, and
 * frames then move it on. The parts find each other by strings: settings name templates by the
 * paths registered in SetUp, beatmap track lines name the road pieces, and scene references name
 * objects and components. A renamed part therefore has to be renamed at each of its uses. The
 * accessors read through the level, so they need MakeLevel first.
 */
#pragma once
// A driving level on the flow rig (manual 10 ms frames, virtual audio, a temporary data
// folder): the flow controller and the application object, an input system, road pieces of
// known lengths, a test car and test targets, all made in code, and a level scene built from
// JSON with the settings a test overrides. Without a music clip the level runs on game time:
// with a lead-in of 0 the song clock starts at -1 s, and at runSpeed 100 a note at t ms lies at
// z = t / 10.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/camera/CameraShake.h"
#include "gameplay/drive/camera/GameCamera.h"
#include "gameplay/drive/car/Car.h"
#include "gameplay/drive/targets/Target.h"
#include "gameplay/track/RaceTrack.h"
#include "flow/GameApplication.h"
#include "support/FlowRig.h"
#include "flow/Game.h"

namespace drivetest {

using engine::Json;

// The driving level with the revive screen stood in for: the offer is counted, "shown", and
// the test answers it.
class TestDriveLevel : public DriveGame::DriveLevel {
    // The "type" in DefaultSettings is this same string; it is what makes the scene build this
    // class and not the plain level.
    DG_COMPONENT("DriveTest.Level")
public:
    int reviveOffers = 0;
    bool standInReviveScreen = true;  // false: the level's own push
    bool ShowReviveView() override {
        reviveOffers++;
        return standInReviveScreen || DriveLevel::ShowReviveView();
    }
    // Returns a reference into the level's own map, so a test can change a note in place. The
    // index is not checked.
    Music::HitObject& Note(int i) { return map.hitObjects[static_cast<size_t>(i)]; }
    bool IsCrashed() const { return isCrashed; }
};

// A straight road piece of the given length (speed 50 x time).
inline Json StraightPiece(float length, const std::string& camera = "normal", engine::Vec3 endEuler = {}) {
    // Time follows from length so that speed x time always equals it: 128 gives 2.56 and 0 gives
    // 0.
    return Json{{"objects",
                 {{{"name", "Piece"},
                   {"components",
                    {{{"type", "StraightRaceTrack"},
                      {"speed", 50},
                      {"time", length / 50},
                      {"cameraName", camera},
                      {"endPosition", {0, 0, length}},
                      {"endRotation", {endEuler.x, endEuler.y, endEuler.z}}}}}}}}};
}

inline Json TargetTemplate(const std::string& name, const std::string& type, int score,
                           const std::string& trigger = "") {
    Json target = {{"type", type}, {"score", score}, {"hitSound", ""}};
    Json components = Json::array();
    if (!trigger.empty()) {
        components.push_back({{"type", trigger}});
        // The reference is the object's name, a colon and the component type, so it points at the
        // trigger just added to the same object. Without a trigger the key is left out altogether.
        target["hitTriggers"] = {{{"ref", name + ":" + trigger}}};
    }
    components.push_back(target);
    return Json{{"objects", {{{"name", name}, {"components", components}}}}};
}

class DriveRig : public flowtest::FlowRig {
protected:
    void SetUp() override {
        // The world that the input system attaches to, and that Make fills, comes from the base
        // rig.
        FlowRig::SetUp();
        input = std::make_unique<engine::InputSystem>();
        input->Attach(*world);
        game = Make<Game>("Game");
        app = Make<GameApplication>("App");
        app->GenerateLevelList({"Song"});
        app->BeginLevel();

        // Tracks are named in beatmaps and settings without the folder, as in "T100,1". At
        // runSpeed 100 the T100 piece passes in 1 s, T128 in 1.28 s and T64 in 0.64 s.
        AddTemplate("Tracks/T100", StraightPiece(100));
        AddTemplate("Tracks/T128", StraightPiece(128));
        AddTemplate("Tracks/T64", StraightPiece(64));
        AddTemplate("Tracks/Side", StraightPiece(100, "side"));
        // MakeLevel creates a "side" camera but none called "nowhere", so this piece asks for a
        // camera that does not exist.
        AddTemplate("Tracks/Lost", StraightPiece(100, "nowhere"));
        AddTemplate("Tracks/Turn", StraightPiece(100, "normal", {0, 90, 0}));
        AddTemplate("Tracks/Zero", StraightPiece(0));
        // Tests rely on these numbers: on a road 12 wide a car 2 wide can move its centre 12 / 2 -
        // 2 / 2 = 5 to either side, and the explosion and the respawn are timed at 1 each.
        AddTemplate("Test/Car", Json{{"objects",
                                      {{{"name", "Car"},
                                        {"components",
                                         {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                          {{"type", "DriveGame.Car"},
                                           {"width", 2},
                                           {"length", 4},
                                           {"steerSpeed", 1000},
                                           {"explodeTime", 1},
                                           {"respawnTime", 1}}}}}}}});
        // The scores differ so that a total tells which targets were hit: two Small and one Big
        // make 400.
        AddTemplate("Test/Small", TargetTemplate("Small", "DriveGame.BoxTarget", 100));
        AddTemplate("Test/Big", TargetTemplate("Big", "DriveGame.BoxTarget", 200));
        AddTemplate("Test/Node", TargetTemplate("Node", "DriveGame.BoxTarget", 50));
        AddTemplate("Test/Tick", TargetTemplate("Tick", "DriveGame.BoxTarget", 10));
        // It is the trigger, not the score of 0, that sets an obstacle apart from the blocks,
        // which carry none.
        AddTemplate("Test/Obstacle",
                    TargetTemplate("Obstacle", "DriveGame.BoxTarget", 0, "DriveGame.TargetHitLoseTrigger"));
        AddTemplate("Test/Gate", TargetTemplate("Gate", "DriveGame.MarkerTarget", 0, "DriveGame.Checkpoint"));
        AddTemplate("Test/Line",
                    Json{{"objects", {{{"name", "Line"}, {"components", {{{"type", "DriveGame.Line"}}}}}}}});
        Frame();
    }

    void TearDown() override {
        // Detached while the world still exists, but freed only after the base has torn down, so
        // the input system outlives everything in that world.
        input->Detach();
        FlowRig::TearDown();
        input.reset();
    }

    static void AddTemplate(const std::string& path, const Json& doc) {
        auto t = engine::Template::FromText(doc.dump(), path);
        // A fatal assertion leaves only this helper, not the calling test; the failed template is
        // then not registered.
        ASSERT_NE(t, nullptr) << path;
        engine::Resources::Add(path, t);
    }

    // The level component's settings; a test patches them before MakeLevel.
    static Json DefaultSettings() {
        // References such as "Level/Music:AudioSource" give the object's path in the scene that
        // MakeLevel writes, then the component. The three lanes of 3 take up 9 of the road's 12.
        return Json{{"type", "DriveTest.Level"},
                    {"musicSource", {{"ref", "Level/Music:AudioSource"}}},
                    {"gameCamera", {{"ref", "Director:DriveGame.GameCamera"}}},
                    {"cameraShakes", {{{"ref", "Rig/Main:CameraShake"}}}},
                    {"trackRoot", {{"ref", "Level/Track"}}},
                    {"trackWidth", 12},
                    {"numLanes", 3},
                    {"laneWidth", 3},
                    {"runSpeed", 100},
                    {"sectionBeatCount", 4},
                    {"introTrackName", "T100"},
                    {"introTrackCount", 2},
                    {"carTemplate", {{"asset", "Test/Car"}}},
                    {"blockSmallTemplate", {{"asset", "Test/Small"}}},
                    {"blockBigTemplate", {{"asset", "Test/Big"}}},
                    {"blockLineTemplate", {{"asset", "Test/Node"}}},
                    {"blockTickTemplate", {{"asset", "Test/Tick"}}},
                    {"blockObstacleTemplate", {{"asset", "Test/Obstacle"}}},
                    {"checkpointTemplate", {{"asset", "Test/Gate"}}},
                    {"lineTemplate", {{"asset", "Test/Line"}}}};
    }

    // A beatmap at 120 bpm (a beat every 500 ms) with these note, event and track lines.
    static std::string Map(const std::string& notes, const std::string& tracks = "T100,1\n",
                           const std::string& events = "", int leadIn = 0) {
        // Each argument is pasted straight before the next section header, so unless it is empty
        // it must end with a newline; otherwise its last line would run into "[Events]" or
        // "[Tracks]".
        return "[General]\nLeadInTime=" + std::to_string(leadIn) + "\n[Beats]\n0,120\n[Notes]\n" + notes +
               "[Events]\n" + events + "[Tracks]\n" + tracks;
    }

    TestDriveLevel* MakeLevel(const std::string& beatmapText, const Json& patch = Json::object()) {
        Json settings = DefaultSettings();
        // Merge patch rules apply: a value replaces the default, nested objects are merged key by
        // key, arrays are replaced whole, and null deletes the key.
        settings.merge_patch(patch);
        auto vcam = [](const std::string& n) {
            return Json{{"name", "Cam_" + n},
                        {"components",
                         {{{"type", "VirtualCamera"},
                           {"cameraName", n},
                           {"follow", {{"ref", "Director/FollowNoRot"}}},
                           {"followOffset", {0, 4, -8}}}}}};
        };
        // One list feeds both the camera objects and the entries that refer to them. "side"
        // becomes the object Cam_side and an entry pointing at Director/Cam_side, so a name added
        // here is complete.
        const std::vector<std::string> names = {"intro", "normal", "outro", "explode", "revive", "side"};
        Json infos = Json::array(), cams = Json::array();
        for (const auto& n : names) {
            infos.push_back({{"name", n}, {"camera", {{"ref", "Director/Cam_" + n + ":VirtualCamera"}}}});
            cams.push_back(vcam(n));
        }
        Json children = {{{"name", "Follow"}},
                         {{"name", "FollowNoRot"}},
                         {{"name", "FollowTransform"}},
                         {{"name", "TrackCameras"}}};
        for (auto& c : cams) children.push_back(c);
        Json scene = {
            {"objects",
             {{{"name", "Level"},
               {"components", {settings}},
               {"children",
                {{{"name", "Music"}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}},
                 {{"name", "Track"}}}}},
              {{"name", "Director"},
               {"components",
                {{{"type", "DriveGame.GameCamera"},
                  {"virtualCamerasInfo", infos},
                  {"defaultCameraName", "intro"},
                  {"followCamera", {{"ref", "Director/Follow"}}},
                  {"followNoRotCamera", {{"ref", "Director/FollowNoRot"}}},
                  {"followTransformCamera", {{"ref", "Director/FollowTransform"}}},
                  {"trackCamera", {{"ref", "Director/TrackCameras"}}},
                  {"mainCamera", {{"ref", "Rig"}}}}}},
               {"children", children}},
              {{"name", "Rig"},
               {"components", {{{"type", "CameraBrain"}}}},
               {"children",
                {{{"name", "Main"},
                  {"components",
                   {{{"type", "Camera"}},
                    {{"type", "CameraShake"}, {"camTransform", {{"ref", "Rig/Main"}}}}}}}}}}}}};
        scene_ = world->LoadSceneFromText(scene.dump(), "Song");
        // A non-fatal check with a return of its own, because the fatal ones work only in
        // functions that return void. The caller gets null.
        EXPECT_NE(scene_, nullptr);
        if (!scene_) return nullptr;
        world->SetActiveScene(scene_);
        level = world->FindObjectOfType<TestDriveLevel>();
        // The scene JSON carries no beatmap; it is put on the level here, before Start initialises
        // it. Other fields, such as the music clip, can be set in the same gap.
        level->beatmap = std::make_shared<engine::TextAsset>();
        level->beatmap->text = beatmapText;
        return level;
    }

    // What the level loader does: initialise, RUN, one step with no time.
    void Start() {
        game->InitLevel(level, false);
        game->SetState(Game::State::RUN);
        // A step of zero runs the level's update once without moving its time on.
        level->UpdateLevel(0);
    }

    // Null when the level could not create a car, which the spawn tests check for.
    DriveGame::Car* Car() const { return level->GetCar(); }
    DriveGame::GameCamera* Director() const { return level->GetGameCamera(); }
    // The active targets made from the template of that root name ("Small", ...); all without one.
    std::vector<DriveGame::Target*> Targets(const std::string& kind = "") const {
        std::vector<DriveGame::Target*> out;
        // Instances are named like "Small(Clone)", so only the start of the name is compared; an
        // empty kind matches every name. References whose target is gone are skipped.
        for (const auto& ref : level->GetActiveTargets())
            if (DriveGame::Target* t = ref.Get(); t && t->name().rfind(kind, 0) == 0) out.push_back(t);
        return out;
    }
    // Frames until the condition holds, at most maxFrames; whether it held.
    template <class F>
    bool FrameUntil(F&& condition, int maxFrames = 2000) {
        // The condition is checked before each frame, so one that already holds costs no frame,
        // and once more after the last. At 10 ms a frame the default limit is 20 s.
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }

    // The only object here that the fixture owns; the pointers below are plain and are not deleted
    // by it.
    std::unique_ptr<engine::InputSystem> input;
    Game* game = nullptr;
    GameApplication* app = nullptr;
    engine::Scene* scene_ = nullptr;
    // Set by MakeLevel alone. A test that repeats TearDown and SetUp has to call MakeLevel again
    // before it uses this or the accessors.
    TestDriveLevel* level = nullptr;
};

}  // namespace drivetest

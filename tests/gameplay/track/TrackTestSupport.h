#pragma once
// A world per test, small road pieces built in code, and the shipped pieces loaded as
// the driving level loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/track/CurveRaceTrack.h"
#include "gameplay/track/JumpRaceTrack.h"
#include "gameplay/track/StraightRaceTrack.h"

namespace tracktest {

// The driving level's lane settings the shipped road is drawn for.
constexpr int kNumLanes = 3;
constexpr float kLaneWidth = 3;
// A note's lateral offset.
inline float LaneOffset(float lane) { return (lane - (kNumLanes - 1) / 2.0f) * kLaneWidth; }

inline std::string RoadSources() { return std::string(DG_ASSETS_DIR) + "/../tools/roads"; }
inline std::string BakedTracks() { return std::string(DG_ASSETS_DIR) + "/Resources/Tracks"; }

// A fresh folder under the test temporary folder.
inline std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::path(::testing::TempDir()) / ("dg-track-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A flat cross-section from x = +3 to -3 (right to left), one strip a unit.
inline std::vector<RaceTrack::Vertex> FlatSection() {
    std::vector<RaceTrack::Vertex> cs;
    for (int i = 0; i <= 6; i++) {
        RaceTrack::Vertex v;
        v.position = {3.0f - static_cast<float>(i), 0, 0};
        v.uCoord = static_cast<float>(i) / 6.0f;
        cs.push_back(v);
    }
    return cs;
}

// A control point: position and heading, slope and bank in degrees, as the road
// sources give them.
struct Point {
    engine::Vec3 position;
    float heading = 0, slope = 0, bank = 0;
};

class TrackWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.02));
    }
    void TearDown() override {
        world.reset();
        engine::Resources::ClearCache();
    }

    StraightRaceTrack* MakeStraight(float speed, float time, int segments, engine::Object* parent = nullptr) {
        engine::Object* o =
            parent ? engine::Object::Create("straight", parent) : engine::Object::Create("straight");
        auto* holder = o->AddComponent<engine::MeshRenderer>();
        auto* t = o->AddComponent<StraightRaceTrack>();
        t->crossSectionVertices = FlatSection();
        t->speed = speed;
        t->time = time;
        t->segmentCount = segments;
        t->meshFilter = holder;
        return t;
    }

    JumpRaceTrack* MakeJump(float speed, float time, float gravity, float angle) {
        engine::Object* o = engine::Object::Create("jump");
        auto* j = o->AddComponent<JumpRaceTrack>();
        j->crossSectionVertices = FlatSection();
        j->speed = speed;
        j->time = time;
        j->gravity = gravity;
        j->jumpAngle = angle;
        j->startSegment = MakeStraight(speed, 1, 1, o);
        j->endSegment = MakeStraight(speed, 1, 1, o);
        return j;
    }

    CurveRaceTrack* MakeCurve(float speed, float time, const std::vector<Point>& points, float split = 0.5f) {
        engine::Object* o = engine::Object::Create("curve");
        auto* holder = o->AddComponent<engine::MeshRenderer>();
        auto* c = o->AddComponent<CurveRaceTrack>();
        c->crossSectionVertices = FlatSection();
        c->speed = speed;
        c->time = time;
        c->splitDistance = split;
        c->meshFilter = holder;
        for (const Point& p : points) {
            engine::Object* po = engine::Object::Create("P", o);
            po->transform().SetLocalPositionAndRotation(p.position,
                                                        engine::Quat::Euler(-p.slope, p.heading, p.bank));
            c->points.emplace_back(po);
        }
        return c;
    }

    // A shipped piece, instantiated from its template as the level does.
    RaceTrack* LoadPiece(const std::string& name) {
        auto t = engine::Resources::Load<engine::Template>("Tracks/" + name);
        if (!t) return nullptr;
        engine::Object* o = world->Instantiate(*t);
        return o ? o->GetComponent<RaceTrack>() : nullptr;
    }

    std::unique_ptr<engine::World> world;
};

// The shipped piece names, from the baked segment table.
std::vector<std::string> ShippedPieceNames();

// Road length from the start of segment 0 to parameter t of segment k, by fine
// integration of the (scaled) cubics.
float ArcLength(const CurveRaceTrack& c, int k, float t);

}  // namespace tracktest

// Every shipped road piece, loaded from its baked template as the driving level
// loads it: joins, lanes, faces and tables.
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "TrackTestSupport.h"
#include "gameplay/music/BeatmapReader.h"

namespace tracktest {
namespace {

using engine::Quat;
using engine::Vec3;

class ShippedTracksTest : public TrackWorld {
protected:
    void SetUp() override {
        TrackWorld::SetUp();
        names = ShippedPieceNames();
        // A fatal failure in SetUp keeps the test body from running, so the loops over names
        // cannot pass by finding nothing to check.
        ASSERT_FALSE(names.empty()) << "no baked segment table";
    }
    // The roads a piece draws, each with the track distance where it begins.
    static std::vector<std::pair<const RaceTrack*, float>> Roads(const RaceTrack& t) {
        // A jump has no road of its own but two child pieces with a gap between them. The second
        // begins where the flight ends: at speed 64, with a run of 0.5 s and a flight of 1 s, that
        // is 64 x 1.5 = 96.
        if (auto* j = dynamic_cast<const JumpRaceTrack*>(&t))
            return {{j->startSegment.Get(), 0.0f},
                    {j->endSegment.Get(), j->speed * (j->runTime + j->jumpTime)}};
        return {{&t, 0.0f}};
    }
    // Returns null for a jump, so callers first split a piece with Roads and then ask for the
    // holder of each part.
    static const engine::MeshRenderer* Holder(const RaceTrack& t) {
        if (auto* s = dynamic_cast<const StraightRaceTrack*>(&t)) return s->meshFilter.Get();
        if (auto* c = dynamic_cast<const CurveRaceTrack*>(&t)) return c->meshFilter.Get();
        return nullptr;
    }
    std::vector<std::string> names;
};

TEST_F(ShippedTracksTest, EverySegmentTheDemoBeatmapsNameIsShipped) {
    std::set<std::string> shipped(names.begin(), names.end());
    for (const char* n : {"Straight", "CurveLeft", "CurveRight", "Jump"}) EXPECT_TRUE(shipped.count(n)) << n;
    for (const char* file : {"demo_song_1.txt", "demo_song_2.txt"}) {
        std::ifstream in(std::string(DG_TEST_FIXTURES) + "/beatmap/" + file);
        std::stringstream ss;
        ss << in.rdbuf();
        Music::Beatmap map;
        ASSERT_TRUE(Music::BeatmapReader().Read(ss.str(), map)) << file;
        ASSERT_FALSE(map.tracks.empty());
        for (const auto& run : map.tracks) {
            // The segment table and the template are separate baked files, so a name is checked
            // against the table here and then loaded.
            EXPECT_TRUE(shipped.count(run.Name)) << file << ": " << run.Name;
            EXPECT_NE(LoadPiece(run.Name), nullptr) << run.Name;
        }
    }
}

TEST_F(ShippedTracksTest, PoseIsContinuousAlongEveryPieceAndAcrossItsJoins) {
    const float step = 0.25f;
    for (const auto& name : names) {
        // The piece twice, then a straight, laid as the level lays them from a turned start.
        std::vector<RaceTrack*> road = {LoadPiece(name), LoadPiece(name), LoadPiece("Straight")};
        ASSERT_TRUE(road[0] && road[1] && road[2]) << name;
        road[0]->SetPosition({30, 5, -40});
        road[0]->SetRotation(Quat::Euler(0, 35, 0));
        road[0]->SetStartDistance(100);
        road[0]->Reset();
        // Order matters: each piece takes its pose and start distance from the one before, which
        // must already be in place. The turned, raised start exposes a pose answered in local
        // instead of world space.
        for (size_t i = 1; i < road.size(); i++) {
            road[i]->SetPosition(road[i - 1]->GetEndPosition());
            road[i]->SetRotation(road[i - 1]->GetEndRotation());
            road[i]->SetStartDistance(road[i - 1]->GetEndDistance());
            road[i]->Reset();
        }
        auto pose = [&](float d, float x, Vec3& p, Quat& r) {
            // GetTransform takes a distance from the piece's own start, hence the subtraction. At
            // a seam two pieces hold d and the earlier one answers; the seam loop further down
            // compares both.
            for (RaceTrack* t : road)
                if (t->IsDistanceInside(d)) return t->GetTransform(d - t->GetStartDistance(), x, p, r);
            // FAIL returns from the lambda, not from the test, so the walk carries on after
            // reporting.
            FAIL() << name << ": no piece holds " << d;
        };
        // The lanes lie at -3, 0 and 3; the 6 goes beyond the outer lane mark at 4.5, where a bend
        // shows more strongly.
        for (float x : {LaneOffset(0), LaneOffset(1), LaneOffset(2), 6.0f}) {
            Vec3 prev;
            Quat r;
            pose(100, x, prev, r);
            EXPECT_NEAR((prev - (Vec3{30, 5, -40} + Quat::Euler(0, 35, 0) * Vec3{x, 0, 0})).Length(), 0, 1e-3)
                << name;
            for (float d = 100 + step; d <= road.back()->GetEndDistance(); d += step) {
                Vec3 p;
                pose(d, x, p, r);
                // Along a curve the outer lanes move a little faster than the centre.
                EXPECT_LE((p - prev).Length(), step * 1.15f + 1e-3f) << name << " at " << d << ", lane " << x;
                prev = p;
            }
        }
        // At each seam both pieces answer the same pose, lanes included.
        for (size_t i = 0; i + 1 < road.size(); i++) {
            for (float x : {LaneOffset(0), LaneOffset(2)}) {
                Vec3 a, b;
                Quat ra, rb;
                road[i]->GetTransform(road[i]->GetLength(), x, a, ra);
                road[i + 1]->GetTransform(0, x, b, rb);
                EXPECT_NEAR((a - b).Length(), 0, 2e-3) << name << " seam " << i;
                // A quaternion and its negative are the same rotation, so the absolute value of
                // the dot product is compared.
                EXPECT_NEAR(std::fabs(Quat::Dot(ra, rb)), 1, 1e-6) << name << " seam " << i;
            }
        }
    }
}

TEST_F(ShippedTracksTest, LaneMarksLieOnTheLaneBoundariesThePoseQueryGives) {
    // Marks between and beside the lanes: centres +-1.5 and +-4.5 for 3 lanes of 3.
    std::set<int> boundaries;
    // The loop runs one past the last lane to include the far edge: (-3, 0, 3, 6) less half a lane
    // gives -4.5, -1.5, 1.5 and 4.5. Stored as whole hundredths, -450 to 450, they compare exactly
    // despite float rounding.
    for (int l = 0; l <= kNumLanes; l++)
        boundaries.insert(
            static_cast<int>(std::lround((LaneOffset(static_cast<float>(l)) - kLaneWidth / 2) * 100)));
    for (const auto& name : names) {
        RaceTrack* piece = LoadPiece(name);
        ASSERT_TRUE(piece) << name;
        piece->SetPosition({-12, 3, 8});
        piece->SetRotation(Quat::Euler(0, -60, 0));
        for (auto [road, base] : Roads(*piece)) {
            const engine::MeshRenderer* holder = Holder(*road);
            ASSERT_TRUE(holder && holder->mesh) << name;
            int markSlot = -1;
            for (size_t s = 0; s < holder->sharedMaterials.size(); s++)
                if (holder->sharedMaterials[s]->resourcePath == "Tracks/Materials/LaneMark")
                    markSlot = static_cast<int>(s);
            // This must stop the test, because a slot left at -1 would match the strips that carry
            // a negative submesh and are not drawn.
            ASSERT_GE(markSlot, 0) << name;
            const auto& cs = road->crossSectionVertices;
            std::vector<std::pair<size_t, float>> marks;  // strip start, lateral centre
            std::set<int> found;
            for (size_t j = 0; j + 1 < cs.size(); j++) {
                if (cs[j].submesh != markSlot) continue;
                const float x = (cs[j].position.x + cs[j + 1].position.x) / 2;
                marks.emplace_back(j, x);
                found.insert(static_cast<int>(std::lround(x * 100)));
            }
            EXPECT_EQ(found, boundaries) << name;
            const auto& verts = holder->mesh->Vertices();
            const auto& uvs = holder->mesh->UVs();
            const size_t n = cs.size();
            // The mesh holds one row of n vertices for each cross-section along the road, so row *
            // n is a row's first vertex and adding j reaches a point of the section.
            for (size_t row = 0; row * n < verts.size(); row++) {
                // The row's road distance, from its texture V.
                const float v = uvs[row * n].y;
                // Undoes V = offset + scale x distance / length. With offset 0, scale 1 and length
                // 128, a V of 0.5 gives 64; base then turns it into a distance along the whole
                // piece.
                const float d = base + (v - road->textureOffsetV) * road->GetLength() / road->textureScaleV;
                for (auto [j, x] : marks) {
                    Vec3 drawn = road->transform().TransformPoint(
                        (verts[row * n + j] + verts[row * n + j + 1]) * 0.5f);
                    Vec3 asked;
                    Quat r;
                    // The whole piece is asked, not the child road that was drawn, so a jump's
                    // landing road must lie where the jump's own pose query puts it.
                    piece->GetTransform(d, x, asked, r);
                    EXPECT_NEAR((drawn - asked).Length(), 0, 2e-3) << name << " row " << row << " mark " << x;
                }
            }
        }
    }
}

TEST_F(ShippedTracksTest, EveryTriangleFacesTheWayItsNormalsPoint) {
    for (const auto& name : names) {
        RaceTrack* piece = LoadPiece(name);
        ASSERT_TRUE(piece) << name;
        for (auto [road, base] : Roads(*piece)) {
            const engine::Mesh& mesh = *Holder(*road)->mesh;
            const auto& v = mesh.Vertices();
            const auto& nrm = mesh.Normals();
            size_t checked = 0;
            for (int s = 0; s < mesh.SubMeshCount(); s++) {
                const auto& idx = mesh.Triangles(s);
                for (size_t i = 0; i < idx.size(); i += 3) {
                    Vec3 face = Vec3::Cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
                    // A triangle with almost no area has no reliable direction, so it is skipped;
                    // the count below makes sure that some were checked.
                    if (face.Length() < 1e-6f) continue;
                    Vec3 avg = nrm[idx[i]] + nrm[idx[i + 1]] + nrm[idx[i + 2]];
                    // A cosine above 0.9 allows about 25 degrees between face and averaged
                    // normals, enough for smooth shading, while a reversed winding gives a
                    // negative value.
                    EXPECT_GT(Vec3::Dot(face.Normalized(), avg.Normalized()), 0.9f)
                        << name << " submesh " << s;
                    checked++;
                }
            }
            EXPECT_GT(checked, 0u) << name;
        }
    }
}

TEST_F(ShippedTracksTest, CurveTablesMeasureTheirRoadAndEndAtSpeedTimesTime) {
    int curves = 0;
    for (const auto& name : names) {
        auto* c = dynamic_cast<CurveRaceTrack*>(LoadPiece(name));
        // Other kinds of piece, and a piece that failed to load, give null here and are passed
        // over. The final count keeps the test from passing without curves.
        if (!c) continue;
        curves++;
        ASSERT_FALSE(c->distancePoints.empty()) << name;
        EXPECT_NEAR(c->distancePoints.back().distance, c->speed * c->time, 1e-3) << name;
        // ArcLength integrates finely from the start on each call, so every seventh entry is
        // sampled. The tolerance grows with distance: at 128 it is 0.128 + 0.001.
        for (size_t i = 0; i < c->distancePoints.size(); i += 7) {
            const auto& e = c->distancePoints[i];
            EXPECT_NEAR(e.distance, ArcLength(*c, e.curveIndex, e.t), 1e-3f * e.distance + 1e-3f)
                << name << " " << i;
        }
    }
    EXPECT_GE(curves, 2);
}

}  // namespace
}  // namespace tracktest

// The hold line's ribbon: the mesh through the path points, its rows and its level cross
// direction, a hold of a single note, and the line's removal behind the car.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/drive/car/DriveTestLevel.h"
#include "gameplay/drive/lines/Line.h"
#include "support/FlowRig.h"

namespace {

using DriveGame::Line;
using engine::Vec3;

class LineTest : public flowtest::FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        level = Make<drivetest::DriveTestLevel>("Level");
        level->runSpeed = 10;
        engine::Object* o = engine::Object::Create("Line");
        engine::Object* ribbon = engine::Object::Create("Ribbon", o);
        renderer = ribbon->AddComponent<engine::MeshRenderer>();
        line = o->AddComponent<Line>();
        line->meshFilter = renderer;
        line->width = 1;
        line->splitDistance = 0.5f;
        level->AddItem(line);
    }
    size_t Rows() const { return line->Positions().size() / 2; }
    // The middle of row i, in the line's own frame.
    Vec3 Centre(size_t i) const { return (line->Positions()[2 * i] + line->Positions()[2 * i + 1]) * 0.5f; }

    drivetest::DriveTestLevel* level = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    Line* line = nullptr;
};

TEST_F(LineTest, AHoldOfOneNoteDrawsNoRibbon) {
    std::vector<Vec3> path{{2, 0, 40}};
    line->Init(path);
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->mesh->VertexCount(), 0u);
    EXPECT_EQ(renderer->mesh->IndexCount(), 0u);
    EXPECT_EQ(line->transform().position(), Vec3(2, 0, 40));
    std::vector<Vec3> none;
    line->Init(none);
    EXPECT_EQ(renderer->mesh->VertexCount(), 0u);
}

TEST_F(LineTest, AStraightHoldSplitsItsChordUntilEveryIntervalFits) {
    struct Case {
        float length;
        size_t rows;  // the start, one per accepted interval, the end
    };
    for (const Case& c : {Case{0.4f, 3}, Case{0.5f, 3}, Case{0.9f, 4}, Case{2.0f, 6}, Case{2.1f, 10}}) {
        std::vector<Vec3> path{{1, 0, 20}, {1, 0, 20 + c.length}};
        line->Init(path);
        EXPECT_EQ(Rows(), c.rows) << c.length;
        EXPECT_EQ(line->Triangles().size(), 6 * (c.rows - 1)) << c.length;
        for (size_t i = 1; i < Rows(); i++)
            EXPECT_LE(Centre(i).z - Centre(i - 1).z, 0.5f + 1e-5f) << c.length << " row " << i;
        EXPECT_NEAR(Centre(Rows() - 1).z, c.length, 1e-4) << "the ribbon ends at the last note";
    }
    // The path was made relative to its first point and given its mirrored end points.
    std::vector<Vec3> path{{1, 0, 20}, {1, 0, 22}};
    line->Init(path);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[0], Vec3(0, 0, -2));
    EXPECT_EQ(path[1], Vec3(0, 0, 0));
    EXPECT_EQ(path[3], Vec3(0, 0, 4));
}

TEST_F(LineTest, ARibbonFollowsACurvedClimbingPathLevelAcross) {
    // A quarter circle of radius 10 turning right from +Z toward +X, climbing 3 units.
    std::vector<Vec3> path;
    const float r = 10;
    for (int i = 0; i <= 6; i++) {
        const float a = engine::kPi * 0.5f * static_cast<float>(i) / 6;
        path.push_back(Vec3(5 + r - r * std::cos(a), 0.5f * static_cast<float>(i), 30 + r * std::sin(a)));
    }
    const std::vector<Vec3> original = path;
    line->Init(path);
    const auto& pos = line->Positions();
    const auto& uvs = line->UVs();
    ASSERT_GE(Rows(), 2u);
    EXPECT_EQ(line->transform().position(), original[0]) << "the object sits on the hold's first point";
    EXPECT_EQ(Centre(0), Vec3(0, 0, 0));
    // The ends run along their end chords (the mirrored end points): the first row lies
    // across the first chord, left vertex first.
    auto acrossChord = [](Vec3 from, Vec3 to) {
        Vec3 d = to - from;
        d.y = 0;
        d = d.Normalized();
        return Vec3(d.z, 0, -d.x);
    };
    const Vec3 firstAcross = acrossChord(original[0], original[1]);
    EXPECT_NEAR(Vec3::Distance(pos[1] - pos[0], firstAcross), 0, 1e-4);
    EXPECT_GT(firstAcross.x, 0.95f);

    // Every path point is on the ribbon's centre line, and every row lies on the arc.
    for (const Vec3& p : original) {
        const Vec3 q = p - original[0];
        float best = 1e9f;
        for (size_t i = 0; i < Rows(); i++) best = std::min(best, Vec3::Distance(Centre(i), q));
        EXPECT_LT(best, 1e-3f);
    }
    for (size_t i = 0; i < Rows(); i++) {
        const Vec3 c = Centre(i) + original[0];
        EXPECT_NEAR(std::hypot(c.x - 15, c.z - 30), r, 0.1f) << "row " << i;
        const Vec3 across = pos[2 * i + 1] - pos[2 * i];
        EXPECT_NEAR(across.y, 0, 1e-5) << "the cross direction stays level on the climb";
        EXPECT_NEAR(across.Length(), 1, 1e-4);
        EXPECT_EQ(uvs[2 * i], engine::Vec2(0, 0));
        EXPECT_EQ(uvs[2 * i + 1], engine::Vec2(0, 1));
        EXPECT_EQ(line->Normals()[2 * i], Vec3::Up());
    }
    // The last row lies across the last chord: toward -Z, once the path has turned to +X.
    const Vec3 lastAcross = acrossChord(original[5], original[6]);
    EXPECT_NEAR(Vec3::Distance(pos[pos.size() - 1] - pos[pos.size() - 2], lastAcross), 0, 1e-4);
    EXPECT_LT(lastAcross.z, -0.95f);

    // One facing for every triangle, all indices inside the mesh, and the mesh holds the lists.
    const auto& tri = line->Triangles();
    ASSERT_EQ(tri.size(), 6 * (Rows() - 1));
    for (size_t i = 0; i < tri.size(); i += 3) {
        ASSERT_LT(std::max({tri[i], tri[i + 1], tri[i + 2]}), pos.size());
        const Vec3 n = Vec3::Cross(pos[tri[i + 1]] - pos[tri[i]], pos[tri[i + 2]] - pos[tri[i]]);
        EXPECT_GT(n.y, 0) << "triangle " << i / 3;
    }
    EXPECT_EQ(renderer->mesh->Vertices(), pos);
    EXPECT_EQ(renderer->mesh->Triangles(0), tri);
    EXPECT_TRUE(renderer->mesh->IsValid());
}

TEST_F(LineTest, ASplitDistanceOfZeroIsRefused) {
    line->splitDistance = 0;
    std::vector<Vec3> path{{0, 0, 0}, {0, 0, 10}};
    engine::LogCapture log;
    line->Init(path);
    EXPECT_EQ(renderer->mesh->VertexCount(), 0u);
    EXPECT_TRUE(log.Contains("splitDistance"));
}

TEST_F(LineTest, TheLineGoesFiftyUnitsAfterItsEnd) {
    line->Init(Vec3(0, 0, 100));
    struct Step {
        double time;  // distance = 10 x time
        bool deleted;
    };
    for (const Step& s : {Step{10, false}, Step{15, false}, Step{15.01, true}}) {
        level->SetTrackTime(s.time);
        line->UpdateLevel(0.01f);
        EXPECT_EQ(line->IsDeleted(), s.deleted) << s.time;
    }
}

}  // namespace

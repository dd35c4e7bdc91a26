/*
 * Checks the generated models under Resources/Models in two ways: as the engine loads them, and
 * against what the generators produce now. The info JSON beside a mesh names its mesh and
 * materials, so the load test starts from those files and follows them to the engine's loaders.
 * Winding is tested twice, per triangle against the stored normals and per connected part by
 * signed volume, because a part turned inside out together with its normals would pass the first
 * check alone. Further tests hold sizes to a range per category and check that a car's anchors
 * agree with its mesh and with the Sport wheel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>

#include "content/CarModels.h"
#include "content/EffectModels.h"
#include "content/HatModels.h"
#include "content/ModelWriter.h"
#include "content/RailModels.h"
#include "content/TargetModels.h"
#include "content/WheelModels.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "gameplay/content/ContentFiles.h"

namespace Content {
namespace {

namespace fs = std::filesystem;
using engine::Vec3;

std::string ModelsDir() { return engine::Resources::ResourcesRoot() + "/Models"; }

// A missing file reads as empty text, which the parser rejects with an exception, so a wrong
// category or name fails the calling test instead of giving empty values.
nlohmann::json Info(const std::string& category, const std::string& name) {
    return nlohmann::json::parse(ContentTest::ReadText(ModelsDir() + "/" + category + "/" + name + ".json"));
}

// Each .json found at any depth under Models is taken for a model's info file, so it must have the
// "mesh" and "materials" keys that the load test reads.
std::vector<fs::path> InfoFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(ModelsDir()))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no defined order; sorting keeps the order of checks and failures the
    // same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Signed volume of each connected part (triangles joined where they share a corner).
// Positive for a closed part whose faces all face out.
std::vector<double> PartVolumes(const engine::Mesh& mesh) {
    // The submeshes are pooled before joining, since a closed part may be split between materials
    // and would look open in each submesh alone.
    std::vector<uint32_t> tris;
    for (int s = 0; s < mesh.SubMeshCount(); s++) {
        const auto& t = mesh.Triangles(s);
        tris.insert(tris.end(), t.begin(), t.end());
    }
    const auto& v = mesh.Vertices();
    // Flat shading gives every face its own corners: join them by position.
    std::map<std::array<long, 3>, size_t> corner;
    // Rounds to steps of 0.0005 so that tiny float differences still meet: 0.5 and 0.50004 both
    // give 1000, while 0.5006 gives 1001 and stays a separate corner.
    auto key = [&](Vec3 p) {
        return std::array<long, 3>{std::lround(p.x * 2000), std::lround(p.y * 2000), std::lround(p.z * 2000)};
    };
    // Union-find over triangles: each starts as its own root, and find follows parents to the
    // root, shortening the path on the way.
    std::vector<size_t> parent(tris.size() / 3);
    std::iota(parent.begin(), parent.end(), 0);
    std::function<size_t(size_t)> find = [&](size_t i) {
        return parent[i] == i ? i : parent[i] = find(parent[i]);
    };
    for (size_t t = 0; t < tris.size() / 3; t++)
        for (int k = 0; k < 3; k++) {
            // The map keeps the first triangle seen at a corner; a later triangle there is not
            // inserted and has its group merged with that one's.
            auto [it, fresh] = corner.emplace(key(v[tris[t * 3 + k]]), t);
            if (!fresh) parent[find(t)] = find(it->second);
        }
    std::map<size_t, double> volume;
    for (size_t t = 0; t < tris.size() / 3; t++) {
        Vec3 a = v[tris[t * 3]], b = v[tris[t * 3 + 1]], c = v[tris[t * 3 + 2]];
        // Adds the signed tetrahedron between the origin and the triangle. Corners (1,0,0),
        // (0,1,0), (0,0,1) give +1/6, and swapping two of them gives -1/6. Only for a closed part
        // does the sum not depend on where the part lies.
        volume[find(t)] += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0;
    }
    std::vector<double> out;
    for (auto& [root, vol] : volume) out.push_back(vol);
    return out;
}

TEST(ModelTest, EveryShippedMeshLoadsWithItsMaterialsAndFacesOutward) {
    auto files = InfoFiles();
    // Without a least count, an empty or misplaced Models folder would pass, as the loop would
    // have nothing to check.
    ASSERT_GE(files.size(), 19u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        auto info = nlohmann::json::parse(ContentTest::ReadText(file.string()));
        auto mesh = engine::Mesh::LoadResource(info["mesh"].get<std::string>());
        ASSERT_TRUE(mesh);
        // Materials are matched to submeshes by position, so there must be exactly one for each.
        ASSERT_EQ(static_cast<size_t>(mesh->SubMeshCount()), info["materials"].size());
        for (const auto& m : info["materials"])
            EXPECT_TRUE(engine::Material::LoadResource(m.get<std::string>()));
        // These must stop the test on failure: the winding loop below indexes the normals with
        // vertex indices.
        ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
        ASSERT_EQ(mesh->Colors().size(), mesh->VertexCount());
        EXPECT_GT(mesh->IndexCount(), 0u);
        // Each face's normal is the one its clockwise winding gives.
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        for (int s = 0; s < mesh->SubMeshCount(); s++) {
            const auto& t = mesh->Triangles(s);
            for (size_t i = 0; i < t.size(); i += 3) {
                Vec3 w = Vec3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
                // Strictly greater than zero, so a triangle with no area fails too: its cross
                // product is zero. Testing the first corner's normal is enough where flat shading
                // gives all three the same one.
                ASSERT_GT(Vec3::Dot(w, n[t[i]]), 0) << "triangle " << i / 3 << " of submesh " << s;
            }
        }
        // ... and every closed part of the model faces out.
        for (double vol : PartVolumes(*mesh)) EXPECT_GT(vol, 0);
    }
}

TEST(ModelTest, ModelsHaveTheirCategorysSize) {
    struct Case {
        const char* category;
        float minSize, maxSize;  // of the largest side of the bounds
        // Range for the lowest y of the bounds. Hats and targets rest on y = 0, while wheels are
        // centred on their axle: one 0.8 high has its bottom at -0.4.
        float minBottom, maxBottom;
    } cases[] = {
        {"Cars", 3.2f, 4.8f, 0.1f, 0.6f},     {"Wheels", 0.75f, 0.9f, -0.45f, -0.35f},
        {"Hats", 0.4f, 0.9f, -0.01f, 0.05f},  {"Targets", 0.3f, 14.0f, -0.01f, 0.05f},
        {"Effects", 1.0f, 6.0f, -0.5f, 0.6f},
    };
    for (const Case& c : cases) {
        size_t count = 0;
        for (const auto& e : fs::directory_iterator(ModelsDir() + "/" + c.category)) {
            // Only the .mesh files are counted and measured; the info files lie in the same
            // folder.
            if (e.path().extension() != ".mesh") continue;
            SCOPED_TRACE(e.path().string());
            count++;
            auto mesh = engine::Mesh::LoadResource(std::string("Models/") + c.category + "/" +
                                                   e.path().stem().string());
            ASSERT_TRUE(mesh);
            // Extents are half sizes, measured from the centre of the bounds.
            Vec3 size = mesh->GetBounds().extents * 2;
            float largest = std::max({size.x, size.y, size.z});
            EXPECT_GE(largest, c.minSize);
            EXPECT_LE(largest, c.maxSize);
            EXPECT_GE(mesh->GetBounds().Min().y, c.minBottom);
            EXPECT_LE(mesh->GetBounds().Min().y, c.maxBottom);
        }
        // Guards against a category whose folder has lost its models, for which the loop above
        // would check nothing.
        EXPECT_GE(count, 3u) << c.category;
    }
}

TEST(ModelTest, CarsCarryWheelsOnTheGroundAndAHatOnTop) {
    float wheelRadius = Info("Wheels", "Sport")["radius"].get<float>();
    for (const char* car : {"Coupe", "Buggy", "Retro"}) {
        SCOPED_TRACE(car);
        auto info = Info("Cars", car);
        auto mesh = engine::Mesh::LoadResource(std::string("Models/Cars/") + car);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(info["materials"][0], "Models/Materials/CarPaint");
        EXPECT_EQ(info["wheelRadius"].get<float>(), wheelRadius);
        const auto& w = info["wheelAnchors"];
        ASSERT_EQ(w.size(), 4u);
        // Front left, front right, rear left, rear right; every wheel stands on the ground.
        EXPECT_LT(w[0][0].get<float>(), 0);
        EXPECT_GT(w[1][0].get<float>(), 0);
        EXPECT_GT(w[0][2].get<float>(), w[2][2].get<float>());
        // An anchor is the wheel's centre, so a height equal to the radius puts the bottom of the
        // tyre at y = 0.
        for (const auto& a : w) EXPECT_NEAR(a[1].get<float>(), wheelRadius, 1e-4);
        EXPECT_NEAR(info["frontWheelOffset"].get<float>(), w[0][2].get<float>(), 1e-4);
        // The distance between the axles along z: with the front at 1.2 and the rear at -1.3 it
        // would be 2.5.
        EXPECT_NEAR(info["driveshaftLength"].get<float>(), w[0][2].get<float>() - w[2][2].get<float>(), 1e-4);
        // The hat sits on the car's top, not in the air or inside it.
        Vec3 hat{info["hatAnchor"][0].get<float>(), info["hatAnchor"][1].get<float>(),
                 info["hatAnchor"][2].get<float>()};
        EXPECT_LE(hat.y, mesh->GetBounds().Max().y + 0.01f);
        EXPECT_GE(hat.y, mesh->GetBounds().Max().y - 0.15f);
        // The footprint covers the body and the wheels.
        float width = info["width"].get<float>();
        EXPECT_GE(width, mesh->GetBounds().extents.x * 2 - 0.001f);
        // The anchor is the middle of the wheel's width, so half a wheel sticks out on each side:
        // twice the anchor's x plus one whole wheel width. The 0.001 allows for rounding.
        EXPECT_GE(width, 2 * std::fabs(w[0][0].get<float>()) + Info("Wheels", "Sport")["width"].get<float>() -
                             0.001f);
        EXPECT_LE(width, 2.5f);
    }
    EXPECT_TRUE(engine::Material::LoadResource("Models/Materials/CarPaint")->HasProperty("_Color"));
}

// The committed files are what the generator makes today: nobody edited one by hand
// or changed a model without running make-models.
TEST(ModelTest, CommittedModelsMatchTheGenerator) {
    // The generators' list leads here, and each model they make must have both its files
    // committed.
    std::vector<Model> models;
    for (auto* group : {&CarModels::All, &WheelModels::All, &HatModels::All, &TargetModels::All,
                        &EffectModels::All, &RailModels::All})
        for (auto& m : group()) models.push_back(std::move(m));
    for (const Model& m : models) {
        SCOPED_TRACE(m.ResourcePath());
        std::string base = engine::Resources::ResourcesRoot() + "/" + m.ResourcePath();
        // Parsed JSON is compared, not text, so spacing and key order don't matter but every value
        // must be equal.
        EXPECT_EQ(nlohmann::json::parse(ContentTest::ReadText(base + ".mesh")),
                  ModelWriter::MeshJson(*m.mesh));
        EXPECT_EQ(nlohmann::json::parse(ContentTest::ReadText(base + ".json")), ModelWriter::InfoJson(m));
    }
}

}  // namespace
}  // namespace Content

// preview-models: draws every generated model with the game's lit shader into PNG
// contact sheets, one per category, to look at after changing a model. Needs a display
// (run it under xvfb-run -a).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Window.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kTileW = 480, kTileH = 330, kColumns = 3;

// One mesh placed in the scene of a tile. A car's tile holds several: the body, a wheel for each
// anchor and a hat.
struct Part {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    Mat4 model;
};

// Reads a model's .json, loads the mesh and materials it names and appends them to parts. On a
// false return neither parts nor infoOut has been touched. The callers differ: main stops when the
// model itself fails, but ignores the result for wheels and hats, so one that can't be loaded is
// just absent from the picture.
bool LoadPart(const std::string& infoPath, const Mat4& model, std::vector<Part>& parts,
              nlohmann::json* infoOut) {
    std::ifstream f(infoPath);
    // With exceptions turned off, a file that is missing or malformed gives a discarded value, so
    // one test covers both.
    nlohmann::json info = nlohmann::json::parse(f, nullptr, false);
    if (info.is_discarded()) return false;
    Part p;
    p.mesh = Resources::Load<Mesh>(info["mesh"].get<std::string>());
    if (!p.mesh) return false;
    for (const auto& m : info["materials"])
        p.materials.push_back(Resources::Load<Material>(m.get<std::string>()));
    p.model = model;
    parts.push_back(p);
    if (infoOut) *infoOut = info;
    return true;
}

Vec3 V(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) == "--help") {
        std::cout << "usage: preview-models ASSETS_DIR OUT_DIR\n"
                     "Renders each category of ASSETS_DIR/Resources/Models into OUT_DIR/<Category>.png;\n"
                     "cars are shown with wheels and a hat on their anchors. Run under xvfb-run -a.\n";
        return argc == 2 ? 0 : 2;
    }
    Resources::SetAssetsRoot(argv[1]);
    fs::create_directories(argv[2]);
    // The window is there for its graphics context. The tiles are drawn into the render texture,
    // so the window can stay tiny and hidden.
    WindowConfig cfg;
    cfg.width = 64;
    cfg.height = 64;
    cfg.hidden = true;
    cfg.vsync = false;
    std::string error;
    auto window = Window::Create(cfg, &error);
    if (!window) {
        std::cerr << "preview-models: " << error << "\n";
        return 1;
    }
    GLRenderer renderer(*window);
    auto target = RenderTexture::Create(kTileW, kTileH);

    auto ground = std::make_shared<Mesh>("ground");
    // A flat square 80 units wide at height 0, moved under each model later. Its corners are
    // ordered so that both triangles face up, like the normals.
    ground->SetVertices({{-40, 0, -40}, {-40, 0, 40}, {40, 0, 40}, {40, 0, -40}});
    ground->SetNormals(std::vector<Vec3>(4, {0, 1, 0}));
    ground->SetTriangles({0, 1, 2, 0, 2, 3});
    auto groundMat = std::make_shared<Material>(Shader::Find("Lit"), "ground");
    groundMat->SetColor("_Color", Color(0.42f, 0.44f, 0.48f));
    groundMat->SetFloat("_Roughness", 0.9f);

    std::map<std::string, std::vector<std::string>> byCategory;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(argv[1]) / "Resources/Models"))
        if (e.path().extension() == ".json")
            byCategory[e.path().parent_path().filename().string()].push_back(e.path());
    const std::vector<std::string> wheels = {"Sport", "Offroad", "Classic"}, hats = {"Cap", "Crown", "Cone"};
    std::string modelsDir = std::string(argv[1]) + "/Resources/Models/";
    for (auto& [category, files] : byCategory) {
        // Directory iteration has no fixed order. Sorting keeps each model in the same tile from
        // run to run, and also fixes which wheels and hat a car gets, as they are chosen by index.
        std::sort(files.begin(), files.end());
        // The side a player sees: cars from the front and from behind, wheels from
        // outside, targets from the oncoming car.
        std::vector<Vec3> views = {{-0.75f, 0.5f, 1.0f}};
        if (category == "Cars") views = {{-0.75f, 0.45f, 1.0f}, {0.8f, 0.55f, -1.0f}};
        if (category == "Wheels") views = {{1.0f, 0.25f, 0.6f}};
        if (category == "Targets") views = {{-0.6f, 0.55f, -1.0f}};
        const size_t tiles = files.size() * views.size();
        // Rounds up so a partly filled last row still gets space: 7 tiles give (7 + 2) / 3 = 3
        // rows.
        int rows = (static_cast<int>(tiles) + kColumns - 1) / kColumns;
        Image sheet(kTileW * kColumns, kTileH * rows);
        for (size_t tileIndex = 0; tileIndex < tiles; tileIndex++) {
            // All files are shown in the first view, then all again in the next. With 4 cars and 2
            // views, tile 5 is file 1 in view 1.
            const size_t i = tileIndex % files.size();
            const Vec3 view = views[tileIndex / files.size()];
            std::vector<Part> parts;
            nlohmann::json info;
            if (!LoadPart(files[i], Mat4::Identity(), parts, &info)) {
                std::cerr << "preview-models: cannot load " << files[i] << "\n";
                return 1;
            }
            if (info.contains("wheelAnchors")) {
                for (const auto& a : info["wheelAnchors"]) {
                    Vec3 p = V(a);
                    // The wheel's outer side points along +x, so a wheel on the negative side is
                    // turned half round to face away from the car.
                    Quat turn = p.x < 0 ? Quat::Euler(0, 180, 0) : Quat::Identity();
                    // Wheels and hats cycle with the file index, so car 3 wears the same set as
                    // car 0, and both views of a car match. The 3 must equal the length of both
                    // lists.
                    LoadPart(modelsDir + "Wheels/" + wheels[i % 3] + ".json", Mat4::TRS(p, turn, Vec3::One()),
                             parts, nullptr);
                }
                LoadPart(modelsDir + "Hats/" + hats[i % 3] + ".json", Mat4::Translate(V(info["hatAnchor"])),
                         parts, nullptr);
            }
            // Starts inside out, so the first corner replaces both limits.
            Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (const Part& p : parts) {
                Vec3 mn = p.mesh->GetBounds().Min(), mx = p.mesh->GetBounds().Max();
                // Two opposite corners are enough because the parts are only moved or turned by
                // 180 degrees about y, which keeps their boxes aligned to the axes. The min and
                // max below sort out the swapped sides. Any other rotation would need all eight
                // corners.
                for (Vec3 c : {mn, mx}) {
                    Vec3 w = p.model.MultiplyPoint3x4(c);
                    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
                    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
                }
            }
            Vec3 center = (lo + hi) * 0.5f;
            float radius = (hi - lo).Length() * 0.5f;

            renderer.BeginFrame();
            renderer.Globals().SetVector("_LightDirection", Vec4(-0.45f, 0.8f, 0.55f, 0));
            renderer.Globals().SetColor("_LightColor", Color(1.05f, 1.0f, 0.92f));
            renderer.Globals().SetColor("_AmbientColor", Color(0.32f, 0.35f, 0.42f));
            DrawItem g;
            g.mesh = ground;
            g.material = groundMat;
            // Puts the ground under the lowest point, but never above zero: a lowest point of -0.2
            // gives -0.201, and one of 0.3 gives -0.001. The small gap keeps flat undersides from
            // flickering against the ground.
            g.model = Mat4::Translate({0, std::min(lo.y, 0.0f) - 0.001f, 0});
            renderer.Submit(g);
            for (const Part& p : parts)
                for (int s = 0; s < p.mesh->SubMeshCount(); s++) {
                    DrawItem d;
                    d.mesh = p.mesh;
                    d.submesh = s;
                    // Submeshes beyond the end of the material list share its last entry: with 3
                    // materials, submesh 4 uses index 2. The list must have at least one entry.
                    d.material = p.materials[static_cast<size_t>(
                        std::min<int>(s, static_cast<int>(p.materials.size()) - 1))];
                    d.model = p.model;
                    renderer.Submit(d);
                }
            CameraData cam;
            cam.fieldOfView = 35;
            cam.nearClip = 0.05f;
            cam.farClip = 200;
            cam.clearFlags = ClearFlags::SolidColor;
            cam.backgroundColor = Color(0.17f, 0.19f, 0.24f);
            cam.target = target;
            Vec3 dir = view.Normalized();
            // The bounding sphere is fitted to the half angle, then the camera moves in by a
            // tenth. For radius 1 that is 1 / tan(17.5°) * 0.9, or about 2.85.
            float dist = radius / std::tan(cam.fieldOfView * 0.5f * kDeg2Rad) * 0.9f;
            cam.position = center + dir * dist;
            cam.rotation = Quat::LookRotation(-dir);
            renderer.RenderCamera(cam);
            Image tile;
            // Every tile is drawn into the same target, so its pixels must be copied out before
            // the next pass of the loop draws over them.
            renderer.ReadPixels(target, tile);
            renderer.EndFrame();
            // Tiles fill the sheet row by row: tile 4 goes to column 1, row 1, so its corner is at
            // (480, 330).
            int ox = static_cast<int>(tileIndex % kColumns) * kTileW,
                oy = static_cast<int>(tileIndex / kColumns) * kTileH;
            for (int y = 0; y < kTileH; y++)
                for (int x = 0; x < kTileW; x++)
                    for (int c = 0; c < 4; c++)
                        sheet.Pixels()[static_cast<size_t>(((oy + y) * sheet.Width() + ox + x) * 4 + c)] =
                            tile.Pixels()[static_cast<size_t>((y * kTileW + x) * 4 + c)];
        }
        std::string out = std::string(argv[2]) + "/" + category + ".png";
        if (!sheet.SavePng(out)) return 1;
        std::cout << out << "\n";
    }
    return 0;
}

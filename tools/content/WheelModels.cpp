/*
 * Builds the wheel meshes by turning profiles about the x axle and setting spokes, tread blocks or
 * bolts around it. Each wheel begins with a tyre, closes its bore with a disc 0.005 larger in
 * radius than the opening, and layers the rim's details toward +x. Make wraps the result and
 * records the radius, width and axle with it.
 */
#include "content/WheelModels.h"

#include <cmath>

#include "content/MeshBuilder.h"
#include "content/ModelMaterials.h"

namespace Content {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// The values number the submeshes and must match the order of the materials in Make.
enum Part { RUBBER = 0, CHROME = 1, TRIM = 2 };

const Color kTyre{0.08f, 0.08f, 0.09f};
const Color kWall{0.92f, 0.92f, 0.88f};

Model Make(const std::string& name, MeshBuilder& b, const std::string& description) {
    Model m;
    m.category = "Wheels";
    m.name = name;
    m.mesh = b.Build("Models/Wheels/" + name);
    m.materials = {ModelMaterials::RUBBER, ModelMaterials::CHROME, ModelMaterials::TRIM};
    m.description = description;
    m.info["radius"] = WheelModels::RADIUS;
    m.info["width"] = WheelModels::WIDTH;
    m.info["axle"] = "x";
    return m;
}

// The tyre's cross-section as a closed loop in (x, radius), walked with the rubber on
// the right: tread, outer wall, inner ring, inner wall.
std::vector<Vec2> TyreLoop(float outer, float inner, float half, float chamfer) {
    // The last point repeats the first to close the loop. For the sport wheel (half 0.15, chamfer
    // 0.05) the tread is flat from x = -0.1 to 0.1 and slopes down to radius 0.35 at the walls.
    return {{-half, outer - chamfer},
            {-half + chamfer, outer},
            {half - chamfer, outer},
            {half, outer - chamfer},
            {half, inner},
            {-half, inner},
            {-half, outer - chamfer}};
}

// A closed disc along x from x0 to x1.
void Disc(MeshBuilder& b, float x0, float x1, float r, int segments, float phase = 0) {
    // The profile starts and ends at radius 0, which closes both end faces.
    b.Lathe({{x0, 0}, {x0, r}, {x1, r}, {x1, 0}}, {0, 0, 0}, 0, segments, phase);
}

}  // namespace

std::vector<Model> WheelModels::All() { return {Sport(), Offroad(), Classic()}; }

Model WheelModels::Sport() {
    MeshBuilder b(3);
    const float h = WIDTH / 2;
    b.Use(RUBBER, kTyre);
    b.Lathe(TyreLoop(RADIUS, 0.28f, h, 0.05f), {0, 0, 0}, 0, 16);
    // A dark recessed dish behind bright spokes and a polished lip.
    b.Use(TRIM, {0.16f, 0.17f, 0.19f});
    Disc(b, -h + 0.04f, h - 0.09f, 0.285f, 16);
    b.Use(CHROME, {0.85f, 0.87f, 0.9f});
    b.Torus({h - 0.07f, 0, 0}, 0, 0.265f, 0.02f, 16, 4);
    // Five spokes standing out of the rim's face, and a pointed hub.
    for (int i = 0; i < 5; i++) {
        // Spokes are 72 degrees apart. As dir takes its y from the sine, the 90 degree start
        // points the first one straight up.
        float a = (i * 72.0f + 90.0f) * engine::kDeg2Rad;
        Vec3 dir{0, std::sin(a), std::cos(a)};
        b.Strut(Vec3{h - 0.05f, 0, 0} + dir * 0.06f, Vec3{h - 0.08f, 0, 0} + dir * 0.26f, 0.075f);
    }
    b.Lathe({{h - 0.07f, 0}, {h - 0.07f, 0.09f}, {h - 0.02f, 0.08f}, {h + 0.01f, 0.03f}, {h + 0.015f, 0}},
            {0, 0, 0}, 0, 10);
    b.Use(TRIM, {0.9f, 0.12f, 0.1f});
    b.Box({h - 0.1f, 0.17f, -0.1f}, {0.06f, 0.1f, 0.16f}, 0.02f);  // brake caliper behind the spokes
    return Make("Sport", b, "a sport wheel: low tyre, five spokes, red caliper");
}

Model WheelModels::Offroad() {
    MeshBuilder b(3);
    const float h = WIDTH / 2;
    // The tyre body is turned 0.045 short of RADIUS to leave room for the tread blocks on top.
    const float base = RADIUS - 0.045f;
    b.Use(RUBBER, kTyre);
    b.Lathe(TyreLoop(base, 0.24f, h, 0.04f), {0, 0, 0}, 0, 14);
    // Tread blocks, staggered across the tread.
    const int blocks = 14;
    for (int i = 0; i < blocks; i++) {
        float a = (360.0f * i / blocks) * engine::kDeg2Rad;
        Vec3 dir{0, std::sin(a), std::cos(a)};
        float x = i % 2 ? 0.055f : -0.055f;
        // The rotation turns local y outward, so the boxes are placed as if at the top of the
        // wheel. Each Push needs its Pop, or the next block would inherit this transform.
        b.Push(Mat4::TRS(dir * (base + 0.01f), Quat::FromToRotation({0, 1, 0}, dir), {1, 1, 1}));
        b.Box({x, 0.015f, 0}, {0.14f, 0.06f, 0.11f}, 0.015f);
        // The smaller block sits on the opposite shoulder, at 0.055 * 1.9 = 0.1045. Sides swap
        // with every i, and an even number of blocks keeps the stagger unbroken where the ring
        // closes.
        b.Box({-x * 1.9f, 0.01f, 0}, {0.07f, 0.05f, 0.09f}, 0.01f);
        b.Pop();
    }
    b.Use(TRIM, {0.2f, 0.21f, 0.22f});
    Disc(b, -h + 0.03f, h - 0.05f, 0.245f, 12);
    b.Use(CHROME, {0.75f, 0.75f, 0.72f});
    b.Torus({h - 0.045f, 0, 0}, 0, 0.22f, 0.025f, 12, 4);  // bead-lock ring
    Disc(b, h - 0.06f, h - 0.02f, 0.09f, 8);
    for (int i = 0; i < 6; i++) {
        float a = (i * 60.0f) * engine::kDeg2Rad;
        // Six bolts at radius 0.145, in the gap between the hub disc (0.09) and the bead-lock ring
        // (0.22).
        b.Box({h - 0.04f, std::sin(a) * 0.145f, std::cos(a) * 0.145f}, {0.05f, 0.035f, 0.035f}, 0);
    }
    return Make("Offroad", b, "an off-road wheel: deep tread blocks, steel rim, bead-lock ring");
}

Model WheelModels::Classic() {
    MeshBuilder b(3);
    const float h = WIDTH / 2;
    const float c = 0.04f, inner = 0.25f;
    // Whitewall: the outer wall has a white band.
    b.Use(RUBBER, kTyre);
    // Nine points make eight sides, with one colour for each. The fifth side, from radius 0.34 to
    // 0.29 on the outer wall, is the white one, so a point added to the profile needs a colour at
    // the same place in the list.
    b.Lathe({{-h, RADIUS - c},
             {-h + c, RADIUS},
             {h - c, RADIUS},
             {h, RADIUS - c},
             {h, 0.34f},
             {h, 0.29f},
             {h, inner},
             {-h, inner},
             {-h, RADIUS - c}},
            {0, 0, 0}, 0, 16, 0, {kTyre, kTyre, kTyre, kTyre, kWall, kTyre, kTyre, kTyre});
    b.Use(CHROME, {0.92f, 0.9f, 0.86f});
    Disc(b, -h + 0.04f, h - 0.05f, inner + 0.005f, 16);
    // Domed hub cap with a coloured ring.
    b.Lathe({{h - 0.05f, 0},
             {h - 0.05f, 0.2f},
             {h - 0.01f, 0.19f},
             {h + 0.03f, 0.13f},
             {h + 0.05f, 0.06f},
             {h + 0.055f, 0}},
            {0, 0, 0}, 0, 12);
    b.Use(TRIM, {0.75f, 0.1f, 0.12f});
    // The ring's radius of 0.205 sets it around the edge of the hub cap, which is 0.2 wide there.
    b.Torus({h - 0.02f, 0, 0}, 0, 0.205f, 0.018f, 16, 4);
    return Make("Classic", b, "a classic wheel: whitewall tyre, chrome dome hub cap");
}

}  // namespace Content

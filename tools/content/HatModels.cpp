/*
 * Builds hats from lathed profiles, boxes and lofts, picking a submesh and colour with Use before
 * the pieces they apply to. Each hat's builder has three submeshes, which Make pairs with three
 * materials, so the Part values, the submesh count and the material list must agree. Hats without
 * gold or glow leave those submeshes empty.
 */
#include "content/HatModels.h"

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

enum Part { MATTE = 0, GOLD = 1, GLOW = 2 };

Model Make(const std::string& name, MeshBuilder& b, const std::string& description) {
    Model m;
    m.category = "Hats";
    m.name = name;
    m.mesh = b.Build("Models/Hats/" + name);
    m.materials = {ModelMaterials::MATTE, ModelMaterials::GOLD, ModelMaterials::GLOW};
    m.description = description;
    m.info["origin"] = "bottom centre, on the car's hat anchor";
    return m;
}

// An eight-sided gem (two pyramids) at c.
void Gem(MeshBuilder& b, Vec3 c, float r) {
    const Vec3 top = c + Vec3{0, r, 0}, bottom = c - Vec3{0, r, 0};
    for (int i = 0; i < 4; i++) {
        float a0 = i * 90.0f * engine::kDeg2Rad, a1 = (i + 1) * 90.0f * engine::kDeg2Rad;
        // The square waist reaches 0.7 of the distance from centre to tip. The corners can be
        // listed in either winding, since FaceAway turns the faces away from c.
        Vec3 p0 = c + Vec3{std::cos(a0), 0, std::sin(a0)} * (r * 0.7f);
        Vec3 p1 = c + Vec3{std::cos(a1), 0, std::sin(a1)} * (r * 0.7f);
        b.FaceAway({p0, p1, top}, c);
        b.FaceAway({p0, p1, bottom}, c);
    }
}

}  // namespace

std::vector<Model> HatModels::All() { return {Cap(), Crown(), Cone()}; }

Model HatModels::Cap() {
    MeshBuilder b(3);
    const Color red{0.85f, 0.12f, 0.12f}, white{0.95f, 0.95f, 0.92f}, dark{0.55f, 0.06f, 0.07f};
    // The crown of the cap.
    b.Use(MATTE, red);
    b.Push(Mat4::Scale({1, 1, 1.12f}));
    // Profile pairs are height and radius. The first segment, from radius 0 to 0.3 at height 0, is
    // the flat underside, and the return to radius 0 closes the top.
    b.Lathe({{0, 0}, {0, 0.3f}, {0.12f, 0.285f}, {0.21f, 0.22f}, {0.27f, 0.12f}, {0.295f, 0}}, {0, 0, 0}, 1,
            12, 15, {red, red, red, red, red});
    b.Pop();
    b.Use(MATTE, white);
    // The rotation stands on the right, so the badge is tilted about its own centre first and then
    // moved to the front.
    b.Push(Mat4::Translate({0, 0.15f, 0.3f}) * Mat4::Rotate(Quat::Euler(-28, 0, 0)));
    b.Box({0, 0, 0}, {0.15f, 0.1f, 0.03f}, 0.01f);  // front badge
    b.Pop();
    b.Use(MATTE, white);
    b.Lathe({{0.29f, 0}, {0.29f, 0.04f}, {0.32f, 0.03f}, {0.33f, 0}}, {0, 0, 0}, 1, 8);  // button
    // Brim, tipped down a little.
    b.Use(MATTE, dark);
    std::vector<Vec3> lower, upper;
    for (int i = 0; i <= 8; i++) {
        // Nine points trace half an ellipse from x 0.28 round to -0.28, with z reaching 0.48; Loft
        // joins the last to the first as the straight back edge.
        float a = (180.0f * i / 8) * engine::kDeg2Rad;
        Vec3 p{std::cos(a) * 0.28f, 0, 0.22f + std::sin(a) * 0.26f};
        lower.push_back(p);
        upper.push_back(p + Vec3{0, 0.03f, 0});
    }
    b.Push(Mat4::Translate({0, 0.075f, 0}) * Mat4::Rotate(Quat::Euler(8, 0, 0)));
    b.Loft({lower, upper});
    b.Pop();
    return Make("Cap", b, "a baseball cap: six-panel crown, badge, button, tipped brim");
}

Model HatModels::Crown() {
    MeshBuilder b(3);
    const Color gold{1.0f, 0.84f, 0.32f}, velvet{0.55f, 0.05f, 0.12f};
    // Velvet cap inside the band.
    b.Use(MATTE, velvet);
    b.Lathe({{0, 0}, {0, 0.25f}, {0.18f, 0.24f}, {0.27f, 0.16f}, {0.31f, 0}}, {0, 0, 0}, 1, 10);
    // The band, and five points standing on it with a ball on each.
    b.Use(GOLD, gold);
    // The last point repeats the first to close the band's cross-section. Going up the outside and
    // down the inside is what makes the faces point away from the metal.
    b.Lathe({{0, 0.27f}, {0.14f, 0.29f}, {0.14f, 0.25f}, {0, 0.23f}, {0, 0.27f}}, {0, 0, 0}, 1, 10, 18);
    for (int i = 0; i < 5; i++) {
        float a = (i * 72.0f + 90.0f) * engine::kDeg2Rad;
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        Vec3 side = Vec3::Cross({0, 1, 0}, dir);
        Vec3 base = dir * 0.27f + Vec3{0, 0.13f, 0};
        Vec3 tip = dir * 0.3f + Vec3{0, 0.36f, 0};
        std::vector<Vec3> ring = {base - side * 0.09f - dir * 0.025f, base + side * 0.09f - dir * 0.025f,
                                  base + side * 0.09f + dir * 0.025f, base - side * 0.09f + dir * 0.025f};
        // Four equal corners shrink the upper ring to a point, so Loft makes a pyramid of
        // triangles.
        b.Loft({ring, {tip, tip, tip, tip}});
        b.Lathe({{-0.035f, 0}, {-0.025f, 0.025f}, {0.025f, 0.025f}, {0.035f, 0}}, tip + Vec3{0, 0.02f, 0}, 1,
                6);
    }
    b.Lathe({{0.3f, 0}, {0.31f, 0.03f}, {0.37f, 0.02f}, {0.39f, 0}}, {0, 0, 0}, 1, 6);  // the top
    // Gems round the band.
    for (int i = 0; i < 5; i++) {
        // 126 is 90 plus half of 72, so each gem sits midway between two points.
        float a = (i * 72.0f + 126.0f) * engine::kDeg2Rad;
        b.Use(GLOW, i % 2 ? Color{0.2f, 0.5f, 1.0f} : Color{1.0f, 0.15f, 0.25f});
        Gem(b, Vec3{std::cos(a) * 0.29f, 0.07f, std::sin(a) * 0.29f}, 0.045f);
    }
    return Make("Crown", b, "a gold crown: band with five points, gems, velvet cap");
}

Model HatModels::Cone() {
    MeshBuilder b(3);
    const Color orange{1.0f, 0.42f, 0.05f}, white{0.96f, 0.96f, 0.94f};
    b.Use(MATTE, orange);
    b.Box({0, 0.025f, 0}, {0.5f, 0.05f, 0.5f}, 0.03f);
    // Colours go by segment: the third and fifth, at heights 0.2 to 0.28 and 0.38 to 0.45, are the
    // white bands. The profile starts at 0.05, the top of the foot.
    b.Lathe({{0.05f, 0},
             {0.05f, 0.2f},
             {0.2f, 0.165f},
             {0.28f, 0.145f},
             {0.38f, 0.12f},
             {0.45f, 0.103f},
             {0.6f, 0.066f},
             {0.63f, 0.04f},
             {0.64f, 0}},
            {0, 0, 0}, 1, 10, 18, {orange, orange, white, orange, white, orange, orange, orange});
    return Make("Cone", b, "a traffic cone: square foot, two reflective bands");
}

}  // namespace Content

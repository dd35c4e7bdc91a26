/*
 * Models three cars out of simple solids and packs each into a Model. A maker fills one
 * MeshBuilder, where Use picks the submesh and colour for the shapes after it, and hands it to
 * Make with the wheel and hat anchors. Make builds the mesh, pairs the submeshes with materials
 * and works out the sizes the info carries. X runs across the car, y up and z forward.
 */
#include "content/CarModels.h"

#include <algorithm>
#include <cmath>

#include "content/MeshBuilder.h"
#include "content/ModelMaterials.h"
#include "content/WheelModels.h"

namespace Content {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// The values are submesh numbers: the materials list in Make follows the same order, and each
// builder is opened with 5 submeshes.
enum Part { PAINT = 0, TRIM = 1, CHROME = 2, GLASS = 3, LIGHTS = 4 };

const Color kWhite{1, 1, 1};
const Color kBlack{0.05f, 0.05f, 0.06f};
const Color kDark{0.16f, 0.17f, 0.19f};
const Color kGrey{0.45f, 0.46f, 0.48f};
const Color kGlass{0.32f, 0.45f, 0.6f};
const Color kHead{1.0f, 0.96f, 0.82f};
const Color kTail{1.0f, 0.08f, 0.06f};
const Color kAmber{1.0f, 0.6f, 0.1f};

nlohmann::json V(Vec3 v) { return {v.x, v.y, v.z}; }

// wheels must be in the order front left, front right, rear left, rear right: the sizes below are
// read from entries 0 and 2.
Model Make(const std::string& name, MeshBuilder& b, const std::vector<Vec3>& wheels, Vec3 hat,
           const std::string& description) {
    Model m;
    m.category = "Cars";
    m.name = name;
    m.mesh = b.Build("Models/Cars/" + name);
    m.materials = {ModelMaterials::PAINT, ModelMaterials::TRIM, ModelMaterials::CHROME, ModelMaterials::GLASS,
                   ModelMaterials::LIGHTS};
    m.description = description;
    nlohmann::json anchors = nlohmann::json::array();
    for (Vec3 w : wheels) anchors.push_back(V(w));
    m.info["paintSubmeshes"] = {PAINT};
    m.info["wheelAnchors"] = anchors;
    m.info["wheelAnchorsOrder"] = "front left, front right, rear left, rear right";
    m.info["leftWheelsYaw"] = 180;
    m.info["wheelRadius"] = CarModels::WHEEL_RADIUS;
    m.info["hatAnchor"] = V(hat);
    // The footprint for the hit tests: body or wheels, whichever stands out further.
    const engine::Bounds& bounds = m.mesh->GetBounds();
    float wheelSpan = 0;
    // Half widths are compared here, the wheel's outer face lying half its width beyond the
    // anchor; the result is doubled below.
    for (Vec3 w : wheels) wheelSpan = std::max(wheelSpan, std::fabs(w.x) + WheelModels::WIDTH / 2);
    m.info["width"] = std::max(bounds.extents.x, wheelSpan) * 2;
    // For the coupe the wheels reach 2.6 + 0.8 = 3.4, while the body runs from the exhausts at
    // -2.26 to the splitter at 2.23, 4.49 in all, so the body decides.
    m.info["length"] =
        std::max(bounds.extents.z * 2, wheels[0].z - wheels[2].z + 2 * CarModels::WHEEL_RADIUS);
    m.info["driveshaftLength"] = wheels[0].z - wheels[2].z;
    // Kept apart from the shaft length because the axles need not lie evenly about the origin: the
    // retro has 1.5 in front and 1.35 behind, 2.85 in all.
    m.info["frontWheelOffset"] = wheels[0].z;
    return m;
}

// A round lamp or pipe along z: a short cylinder from z0 to z1.
void Disc(MeshBuilder& b, Vec3 c, float r, float z0, float z1, int segments) {
    // The profile, given as z and radius, starts and ends at radius 0 so that both ends are
    // closed. Callers leave c.z at 0, which makes z0 and z1 positions on the car.
    b.Lathe({{z0, 0}, {z0, r}, {z1, r}, {z1, 0}}, c, 2, segments, 180.0f / segments);
}

}  // namespace

std::vector<Model> CarModels::All() { return {Coupe(), Buggy(), Retro()}; }

Model CarModels::Coupe() {
    MeshBuilder b(5);
    // Lower body: wedge nose, long hood, short deck.
    b.Use(PAINT, kWhite);
    // Profile points are z and y, running from the tail along the underside to the nose and back
    // over the top; the next two numbers are the x range. The other extruded profiles go round the
    // same way.
    b.Extrude({{-2.10f, 0.32f},
               {2.05f, 0.30f},
               {2.18f, 0.42f},
               {2.10f, 0.62f},
               {1.20f, 0.80f},
               {-1.50f, 0.88f},
               {-2.12f, 0.82f},
               {-2.18f, 0.50f}},
              -0.92f, 0.92f, 0.07f);
    // Fender flares over the wheels, and the side mirrors.
    for (float x : {-0.88f, 0.88f})
        for (float z : {-1.3f, 1.3f}) b.Box({x, 0.66f, z}, {0.2f, 0.14f, 1.05f}, 0.05f);
    for (float x : {-0.86f, 0.86f}) b.Box({x, 0.96f, 0.5f}, {0.16f, 0.09f, 0.14f}, 0.02f);
    // Glass house, roof and pillars.
    b.Use(GLASS, kGlass);
    // The lower corners lie slightly below the body's top line, so glass and paint overlap and no
    // gap opens.
    b.Extrude({{-1.38f, 0.84f}, {0.78f, 0.80f}, {0.04f, 1.28f}, {-1.02f, 1.30f}}, -0.75f, 0.75f, 0.1f);
    b.Use(PAINT, kWhite);
    b.Box({0, 1.31f, -0.49f}, {1.38f, 0.06f, 1.06f}, 0.03f);
    for (float s : {-1.0f, 1.0f}) {
        b.Strut({s * 0.70f, 0.83f, 0.74f}, {s * 0.64f, 1.29f, 0.04f}, 0.08f);
        b.Strut({s * 0.71f, 0.86f, -1.34f}, {s * 0.65f, 1.30f, -1.0f}, 0.16f);
    }
    b.Use(TRIM, kBlack);
    for (float s : {-1.0f, 1.0f}) b.Strut({s * 0.752f, 0.84f, -0.40f}, {s * 0.70f, 1.29f, -0.46f}, 0.06f);
    // Rear wing on two struts.
    b.Use(PAINT, kWhite);
    b.Box({0, 1.04f, -1.98f}, {1.76f, 0.05f, 0.34f}, 0.02f);
    b.Use(TRIM, kBlack);
    for (float x : {-0.55f, 0.55f}) b.Strut({x, 0.86f, -1.9f}, {x, 1.02f, -1.96f}, 0.05f);
    for (float x : {-0.9f, 0.9f}) b.Box({x, 1.04f, -1.98f}, {0.04f, 0.14f, 0.36f}, 0.01f);
    // Skirts, splitter, grille, diffuser.
    b.Use(TRIM, kDark);
    for (float x : {-0.91f, 0.91f}) b.Box({x, 0.36f, 0}, {0.08f, 0.12f, 2.3f}, 0.02f);
    b.Use(TRIM, kBlack);
    b.Box({0, 0.31f, 2.12f}, {1.72f, 0.05f, 0.22f}, 0.01f);
    b.Box({0, 0.47f, 2.16f}, {1.0f, 0.14f, 0.06f}, 0.02f);
    b.Box({0, 0.36f, -2.16f}, {1.3f, 0.12f, 0.1f}, 0.02f);
    b.Use(CHROME, kWhite);
    for (float x : {-0.38f, 0.38f}) Disc(b, {x, 0.37f, 0}, 0.065f, -2.26f, -2.1f, 8);
    // Lights.
    b.Use(LIGHTS, kHead);
    for (float x : {-0.62f, 0.62f}) b.Box({x, 0.62f, 2.09f}, {0.42f, 0.08f, 0.1f}, 0.02f);
    b.Use(LIGHTS, kTail);
    for (float x : {-0.62f, 0.62f}) b.Box({x, 0.74f, -2.12f}, {0.5f, 0.07f, 0.08f}, 0.02f);
    b.Box({0, 0.74f, -2.13f}, {0.6f, 0.03f, 0.05f}, 0);
    b.Use(LIGHTS, kAmber);
    for (float x : {-0.9f, 0.9f}) b.Box({x, 0.6f, 1.75f}, {0.04f, 0.05f, 0.16f}, 0);

    // Anchor height equals WHEEL_RADIUS, so the wheels touch the ground at y 0, and z matches the
    // fender flares. The hat sits on the roof panel: 1.31 plus half of 0.06 is 1.34.
    return Make("Coupe", b,
                {{-0.84f, 0.4f, 1.3f}, {0.84f, 0.4f, 1.3f}, {-0.84f, 0.4f, -1.3f}, {0.84f, 0.4f, -1.3f}},
                {0, 1.34f, -0.49f}, "a sporty coupe: wedge nose, glass house, rear wing");
}

Model CarModels::Buggy() {
    MeshBuilder b(5);
    // Raised tub.
    b.Use(PAINT, kWhite);
    b.Extrude({{-1.55f, 0.52f},
               {1.42f, 0.52f},
               {1.74f, 0.74f},
               {1.6f, 0.98f},
               {0.6f, 1.04f},
               {-1.42f, 1.06f},
               {-1.72f, 0.92f},
               {-1.72f, 0.64f}},
              -0.78f, 0.78f, 0.08f);
    // Chunky fenders, roof panel.
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.15f, 1.15f}) {
            b.Box({x, 0.92f, z}, {0.42f, 0.14f, 1.0f}, 0.05f);
            // The flap hangs at the fender's end away from the car's middle: z 1.63 ahead of the
            // front wheels, -1.63 behind the rear ones.
            b.Box({x * 0.86f, 0.74f, z + (z > 0 ? 0.48f : -0.48f)}, {0.42f, 0.3f, 0.08f}, 0.02f);
        }
    b.Box({0, 1.88f, -0.22f}, {1.26f, 0.05f, 0.82f}, 0.02f);
    // Roll cage.
    b.Use(TRIM, kBlack);
    const float t = 0.08f;
    for (float s : {-1.0f, 1.0f}) {
        // The cage's struts join by repeating the same end points, so moving a joint means
        // changing every strut that ends there, the crossbars and the diagonal below included.
        b.Strut({s * 0.72f, 1.0f, -0.72f}, {s * 0.62f, 1.86f, -0.62f}, t);
        b.Strut({s * 0.72f, 1.0f, 0.56f}, {s * 0.62f, 1.84f, 0.18f}, t);
        b.Strut({s * 0.62f, 1.86f, -0.62f}, {s * 0.62f, 1.84f, 0.18f}, t);
        b.Strut({s * 0.72f, 1.0f, -0.72f}, {s * 0.72f, 1.2f, -1.4f}, t);
    }
    b.Strut({-0.62f, 1.86f, -0.62f}, {0.62f, 1.86f, -0.62f}, t);
    b.Strut({-0.62f, 1.84f, 0.18f}, {0.62f, 1.84f, 0.18f}, t);
    b.Strut({-0.72f, 1.0f, -0.72f}, {0.62f, 1.86f, -0.62f}, t * 0.8f);
    // Bull bar and skid plate.
    b.Strut({-0.55f, 0.6f, 1.82f}, {0.55f, 0.6f, 1.82f}, 0.07f);
    b.Strut({-0.55f, 0.85f, 1.75f}, {0.55f, 0.85f, 1.75f}, 0.07f);
    for (float x : {-0.55f, 0.55f}) b.Strut({x, 0.55f, 1.8f}, {x, 0.9f, 1.72f}, 0.07f);
    b.Use(TRIM, kGrey);
    b.Box({0, 0.5f, 1.5f}, {1.2f, 0.08f, 0.6f}, 0.02f);
    // Seat, dash, spare wheel.
    b.Use(TRIM, kDark);
    b.Box({0, 1.14f, -0.32f}, {0.62f, 0.18f, 0.6f}, 0.04f);
    b.Box({0, 1.44f, -0.62f}, {0.62f, 0.62f, 0.14f}, 0.05f);
    b.Box({0, 1.18f, 0.5f}, {1.2f, 0.2f, 0.3f}, 0.04f);
    b.Use(TRIM, kBlack);
    b.Torus({0, 1.3f, -1.62f}, 2, 0.3f, 0.1f, 12, 6);
    b.Use(CHROME, kWhite);
    Disc(b, {0, 1.3f, 0}, 0.14f, -1.72f, -1.62f, 8);
    b.Strut({0.5f, 0.7f, -1.6f}, {0.5f, 1.5f, -1.55f}, 0.09f);
    // Light bar, round headlights, tail lights.
    b.Use(TRIM, kBlack);
    b.Box({0, 1.93f, 0.18f}, {1.0f, 0.1f, 0.12f}, 0.02f);
    b.Use(LIGHTS, kHead);
    for (float x : {-0.36f, -0.12f, 0.12f, 0.36f}) b.Box({x, 1.93f, 0.25f}, {0.18f, 0.08f, 0.04f}, 0.01f);
    for (float x : {-0.48f, 0.48f}) Disc(b, {x, 0.86f, 0}, 0.12f, 1.6f, 1.72f, 8);
    b.Use(LIGHTS, kTail);
    for (float x : {-0.6f, 0.6f}) b.Box({x, 0.9f, -1.73f}, {0.22f, 0.1f, 0.06f}, 0.02f);

    return Make("Buggy", b,
                {{-0.95f, 0.4f, 1.15f}, {0.95f, 0.4f, 1.15f}, {-0.95f, 0.4f, -1.15f}, {0.95f, 0.4f, -1.15f}},
                {0, 1.9f, -0.22f}, "a chunky buggy: raised tub, roll cage, light bar, spare wheel");
}

Model CarModels::Retro() {
    MeshBuilder b(5);
    // Cigar body, turned about z with its facets flat at the sides.
    b.Use(PAINT, kWhite);
    // The scale is applied before the shift, so the body becomes an oval about its own axis:
    // radius 0.48 turns into up to 0.55 across and 0.41 in height. Pop must come before shapes
    // given in plain car coordinates.
    b.Push(Mat4::Translate({0, 0.56f, 0}) * Mat4::Scale({1.15f, 0.85f, 1}));
    b.Lathe({{-2.2f, 0},
             {-2.16f, 0.26f},
             {-1.8f, 0.4f},
             {-0.9f, 0.48f},
             {0.4f, 0.47f},
             {1.5f, 0.36f},
             {2.05f, 0.2f},
             {2.2f, 0}},
            {0, 0, 0}, 2, 10, 0);
    b.Pop();
    // Headrest fairing behind the cockpit.
    b.Extrude({{-1.55f, 0.9f}, {-0.55f, 0.92f}, {-0.62f, 1.1f}, {-0.9f, 1.18f}, {-1.3f, 1.06f}}, -0.16f,
              0.16f, 0.04f);
    // Cockpit opening, seat back, windscreen, roll hoop.
    b.Use(TRIM, kBlack);
    b.Box({0, 0.96f, -0.12f}, {0.56f, 0.05f, 0.8f}, 0.02f);
    b.Use(TRIM, kDark);
    b.Box({0, 1.02f, -0.5f}, {0.4f, 0.2f, 0.08f}, 0.02f);
    b.Use(GLASS, kGlass);
    b.Extrude({{0.32f, 0.94f}, {0.46f, 0.93f}, {0.3f, 1.14f}, {0.24f, 1.14f}}, -0.3f, 0.3f, 0.02f);
    b.Use(CHROME, kWhite);
    b.Strut({-0.22f, 0.95f, -0.56f}, {-0.18f, 1.28f, -0.6f}, 0.05f);
    b.Strut({0.22f, 0.95f, -0.56f}, {0.18f, 1.28f, -0.6f}, 0.05f);
    b.Strut({-0.18f, 1.28f, -0.6f}, {0.18f, 1.28f, -0.6f}, 0.05f);
    // Side exhausts and the wishbones to the wheels.
    for (float s : {-1.0f, 1.0f}) {
        // The chrome set for the roll hoop still holds. The pipes end flat at the rear and taper
        // to a point in front.
        b.Push(Mat4::Translate({s * 0.52f, 0.36f, 0}));
        b.Lathe({{-2.0f, 0}, {-2.0f, 0.06f}, {-0.4f, 0.06f}, {-0.3f, 0}}, {0, 0, 0}, 2, 8, 22.5f);
        b.Pop();
    }
    b.Use(TRIM, kDark);
    for (float s : {-1.0f, 1.0f})
        for (float z : {1.5f, -1.35f}) {
            // Two arms start 0.2 behind and ahead of the axle and meet in one point just inside
            // the wheel anchor.
            b.Strut({s * 0.4f, 0.5f, z - 0.2f}, {s * 0.82f, 0.42f, z}, 0.05f);
            b.Strut({s * 0.4f, 0.62f, z + 0.2f}, {s * 0.82f, 0.42f, z}, 0.05f);
        }
    // Number roundels, nose air intake.
    b.Use(TRIM, kWhite);
    for (float s : {-1.0f, 1.0f}) {
        b.Push(Mat4::Translate({s * 0.5f, 0.62f, 0.05f}));
        // Axis 0 turns this profile about x, so the discs face sideways; they reach out to 0.54,
        // and the figure's boxes below go to 0.6 to show on top.
        b.Lathe({{-0.04f, 0}, {-0.04f, 0.22f}, {0.04f, 0.22f}, {0.04f, 0}}, {0, 0, 0}, 0, 12, 0);
        b.Pop();
    }
    b.Use(TRIM, kBlack);
    for (float s : {-1.0f, 1.0f}) {
        b.Box({s * 0.55f, 0.66f, 0.05f}, {0.1f, 0.22f, 0.05f}, 0);
        b.Box({s * 0.55f, 0.58f, 0.05f}, {0.1f, 0.05f, 0.16f}, 0);
    }
    // The disc ends level with the nose tip at 2.2 and covers the point of the body.
    Disc(b, {0, 0.56f, 0}, 0.12f, 2.12f, 2.2f, 8);
    // Lamps.
    b.Use(LIGHTS, kHead);
    for (float x : {-0.26f, 0.26f}) Disc(b, {x, 0.7f, 0}, 0.08f, 1.72f, 1.86f, 8);
    b.Use(LIGHTS, kTail);
    for (float x : {-0.2f, 0.2f}) Disc(b, {x, 0.62f, 0}, 0.06f, -2.16f, -2.08f, 8);

    // The hat rests on the peak of the headrest fairing. The wishbones repeat these axle
    // positions, 1.5 and -1.35, and have to move with them.
    return Make("Retro", b,
                {{-0.9f, 0.4f, 1.5f}, {0.9f, 0.4f, 1.5f}, {-0.9f, 0.4f, -1.35f}, {0.9f, 0.4f, -1.35f}},
                {0, 1.18f, -0.9f}, "a retro racer: cigar body, open wheels, roll hoop, roundels");
}

}  // namespace Content

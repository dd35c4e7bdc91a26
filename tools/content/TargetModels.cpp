/*
 * Builds the target meshes from boxes, struts, lofts and lathed profiles. Each builder picks a
 * submesh and colour with Use, adds the shapes that take them, and finally hands its MeshBuilder
 * to Make, which wraps the mesh in a Model. Heights count up from the road at y = 0, and -Z is the
 * side the driver sees. The two blocks share one parametric builder, while the other targets are
 * laid out by hand.
 */
#include "content/TargetModels.h"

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

// The values number the submeshes, so they must keep the order of the materials list in Make.
enum Part { SHELL = 0, GLOW = 1 };

// The name also forms the mesh path, as in Models/Targets/Tick, so it has to be unique among the
// targets.
Model Make(const std::string& name, MeshBuilder& b, const std::string& description) {
    Model m;
    m.category = "Targets";
    m.name = name;
    m.mesh = b.Build("Models/Targets/" + name);
    m.materials = {ModelMaterials::SHELL, ModelMaterials::GLOW};
    m.description = description;
    return m;
}

// An octahedron: a cut gem, stretched by `scale`.
void Diamond(MeshBuilder& b, Vec3 c, Vec3 scale) {
    // Opposite tips are neighbours: 0 and 1 on x, 2 and 3 on y, 4 and 5 on z. Taking one of each
    // pair gives the 2 * 2 * 2 = 8 faces.
    const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int sx : {0, 1})
        for (int sy : {2, 3})
            for (int sz : {4, 5}) {
                auto p = [&](int i) { return c + Vec3::Scale(axes[i], scale); };
                // The winding of the three corners flips from one octant to the next, so the
                // centre is passed along as the point to face away from.
                b.FaceAway({p(sx), p(sy), p(sz)}, c);
            }
}

// A flat glowing ring on the road under a floating target.
void RoadRing(MeshBuilder& b, float radius, Color c) {
    b.Use(GLOW, c);
    // Profile points are (height, radius). The first is repeated to close the loop, a band 0.12
    // wide and 0.03 high, and the 0.01 offset lifts it clear of the road's plane.
    b.Lathe({{0.0f, radius - 0.06f},
             {0.0f, radius + 0.06f},
             {0.03f, radius + 0.06f},
             {0.03f, radius - 0.06f},
             {0.0f, radius - 0.06f}},
            {0, 0.01f, 0}, 1, 12, 15);
}

// A floating block: bevelled shell, glowing seams on its corners and a chevron on the
// face toward the car.
Model Block(const std::string& name, float size, Color shell, Color glow, const std::string& description) {
    MeshBuilder b(2);
    // The underside floats 0.35 above the road: a size of 0.9 puts the centre at 0.35 + 0.45 =
    // 0.8. The floatHeight entry below repeats the 0.35, so change both together.
    const float y = 0.35f + size / 2;
    b.Use(SHELL, shell);
    b.Box({0, y, 0}, {size, size, size}, size * 0.14f);
    b.Use(GLOW, glow);
    // Glowing seams along the box's bevelled vertical edges.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.Box({sx * size * 0.445f, y, sz * size * 0.445f}, {size * 0.07f, size * 0.72f, size * 0.07f}, 0);
    // The chevron lies 0.01 in front of the -Z face. Its struts meet on the centre line above the
    // middle, so it points up.
    const float d = -size / 2 - 0.01f, w = size * 0.12f;
    b.Strut({-size * 0.3f, y - size * 0.16f, d}, {0, y + size * 0.16f, d}, w * 1.3f);
    b.Strut({size * 0.3f, y - size * 0.16f, d}, {0, y + size * 0.16f, d}, w * 1.3f);
    Diamond(b, {0, y + size * 0.5f + 0.02f, 0}, {size * 0.2f, 0.05f, size * 0.2f});
    RoadRing(b, size * 0.62f, glow);
    Model m = Make(name, b, description);
    m.info["size"] = size;
    m.info["floatHeight"] = 0.35f;
    return m;
}

}  // namespace

std::vector<Model> TargetModels::All() {
    return {BlockSmall(), BlockBig(), LineNode(), Tick(), Obstacle(), Checkpoint()};
}

Model TargetModels::BlockSmall() {
    return Block("BlockSmall", 0.9f, {0.1f, 0.55f, 0.95f}, {0.3f, 1.0f, 1.0f},
                 "the small block of a point note: blue shell, cyan seams and chevron");
}

Model TargetModels::BlockBig() {
    return Block("BlockBig", 1.4f, {0.95f, 0.2f, 0.6f}, {1.0f, 0.85f, 0.3f},
                 "the big block of a point note: magenta shell, gold seams and chevron");
}

Model TargetModels::LineNode() {
    MeshBuilder b(2);
    b.Use(SHELL, {0.12f, 0.2f, 0.35f});
    // The pad is 0.12 high and starts at 0.02, so its top is at 0.14, the height at which the
    // glowing core is placed.
    b.Lathe({{0, 0}, {0, 0.55f}, {0.08f, 0.55f}, {0.12f, 0.48f}, {0.12f, 0}}, {0, 0.02f, 0}, 1, 6, 0);
    b.Use(GLOW, {0.35f, 1.0f, 0.9f});
    b.Lathe({{0, 0}, {0, 0.34f}, {0.05f, 0.3f}, {0.05f, 0}}, {0, 0.14f, 0}, 1, 6, 0);
    Diamond(b, {0, 0.55f, 0}, {0.14f, 0.2f, 0.14f});
    return Make("LineNode", b, "a node of a hold line: hexagonal pad with a glowing core and gem");
}

Model TargetModels::Tick() {
    MeshBuilder b(2);
    b.Use(GLOW, {0.45f, 1.0f, 0.95f});
    Diamond(b, {0, 0.35f, 0}, {0.16f, 0.2f, 0.16f});
    b.Use(SHELL, {0.12f, 0.2f, 0.35f});
    b.Lathe({{0, 0}, {0, 0.22f}, {0.04f, 0.2f}, {0.04f, 0}}, {0, 0.01f, 0}, 1, 6, 30);
    return Make("Tick", b, "a tick between hold-line nodes: a small gem over a pad");
}

Model TargetModels::Obstacle() {
    MeshBuilder b(2);
    const float w = 2.0f, h = 1.1f, d = 0.6f;
    b.Use(SHELL, {0.14f, 0.14f, 0.16f});
    b.Box({0, h / 2, 0}, {w, h, d}, 0.06f);
    b.Box({0, 0.06f, 0}, {w + 0.2f, 0.12f, d + 0.3f}, 0.03f);  // foot
    // Hazard stripes on the face toward the car, leaning like a road barrier's.
    const int stripes = 7;
    // Seven stripes share the width less 0.08 at each end: 1.84 / 7, about 0.263 each. Even
    // indices are red, so both outer stripes are.
    for (int i = 0; i < stripes; i++) {
        b.Use(SHELL, i % 2 ? Color{0.96f, 0.96f, 0.94f} : Color{0.92f, 0.1f, 0.08f});
        float x0 = -w / 2 + 0.08f + (w - 0.16f) * i / stripes,
              x1 = -w / 2 + 0.08f + (w - 0.16f) * (i + 1) / stripes;
        // Each stripe reaches from 0.03 in front of the body's face to 0.02 inside it, so it
        // neither leaves a gap nor shares a plane with the face.
        const float z0 = -d / 2 - 0.03f, z1 = -d / 2 + 0.02f, y0 = 0.22f, y1 = h - 0.12f, lean = 0.16f;
        std::vector<Vec3> front = {{x0, y0, z0}, {x1, y0, z0}, {x1 + lean, y1, z0}, {x0 + lean, y1, z0}};
        std::vector<Vec3> back = {{x0, y0, z1}, {x1, y0, z1}, {x1 + lean, y1, z1}, {x0 + lean, y1, z1}};
        b.Loft({front, back});
    }
    // Spikes along the top, and a warning lamp.
    b.Use(SHELL, {0.75f, 0.76f, 0.8f});
    // Dividing by 5 puts the first and last of the six spikes at x = -0.8 and 0.8, with 0.32
    // between neighbours.
    for (int i = 0; i < 6; i++) {
        float x = -w / 2 + 0.2f + (w - 0.4f) * i / 5.0f;
        std::vector<Vec3> ring = {
            {x - 0.1f, h, -0.1f}, {x + 0.1f, h, -0.1f}, {x + 0.1f, h, 0.1f}, {x - 0.1f, h, 0.1f}};
        Vec3 tip{x, h + 0.3f, 0};
        // The tip is given four times so that each corner of the square base has a partner, which
        // draws the loft to a point.
        b.Loft({ring, {tip, tip, tip, tip}});
    }
    b.Use(GLOW, {1.0f, 0.2f, 0.1f});
    for (float x : {-w / 2 - 0.02f, w / 2 + 0.02f}) b.Box({x, h * 0.6f, -0.05f}, {0.06f, 0.5f, 0.2f}, 0.01f);
    return Make("Obstacle", b, "an obstacle: spiked barrier with hazard stripes and red lamps");
}

Model TargetModels::Checkpoint() {
    MeshBuilder b(2);
    // The pylons are centred at 6 + 0.35 and are 0.6 wide, so their inner faces stand at 6.05,
    // just outside the road.
    const float half = GATE_WIDTH / 2, top = 5.2f;
    b.Use(SHELL, {0.16f, 0.17f, 0.2f});
    for (float s : {-1.0f, 1.0f}) {
        b.Box({s * (half + 0.35f), top / 2, 0}, {0.6f, top, 0.6f}, 0.08f);
        b.Box({s * (half + 0.35f), 0.15f, 0}, {1.0f, 0.3f, 1.0f}, 0.06f);
    }
    b.Box({0, top + 0.35f, 0}, {GATE_WIDTH + 1.6f, 0.8f, 0.5f}, 0.08f);
    // Chequered banner on both faces of the beam.
    const int squares = 24;
    for (int row = 0; row < 2; row++)
        for (int i = 0; i < squares; i++) {
            // Adding the row shifts the colours by one square, so the two rows alternate. Each
            // square is 12 / 24 = 0.5 wide, the first centred at x = -5.75.
            b.Use(SHELL, (i + row) % 2 ? Color{0.95f, 0.95f, 0.95f} : Color{0.05f, 0.05f, 0.06f});
            float x = -GATE_WIDTH / 2 + (i + 0.5f) * GATE_WIDTH / squares;
            float y = top + 0.16f + row * 0.36f;
            for (float z : {-0.27f, 0.27f}) b.Box({x, y, z}, {GATE_WIDTH / squares, 0.34f, 0.04f}, 0);
        }
    b.Use(GLOW, {0.3f, 1.0f, 0.6f});
    for (float s : {-1.0f, 1.0f}) {
        // The strip spans 6.01 to 6.07 and so stands 0.04 out of the pylon's inner face.
        b.Box({s * (half + 0.04f), top / 2, 0}, {0.06f, top - 0.4f, 0.2f}, 0);
        for (int i = 0; i < 4; i++)
            b.Box({s * (half + 0.35f), 1.0f + i * 1.1f, -0.32f}, {0.3f, 0.16f, 0.04f}, 0);
    }
    b.Box({0, 0.015f, 0}, {GATE_WIDTH, 0.03f, 0.35f}, 0);  // the line on the road
    Model m =
        Make("Checkpoint", b, "a checkpoint gate: pylons, chequered banner, glowing line across the road");
    m.info["gateWidth"] = GATE_WIDTH;
    return m;
}

}  // namespace Content

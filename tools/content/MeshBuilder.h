#pragma once
// Builds faceted low-poly meshes: every face has its own corners, its own normal (flat
// shading) and one colour (vertex colours, multiplied by the material's "_Color").
// Faces are turned to face away from a point inside the solid, or along an outward
// direction, so callers never reason about winding: the engine's front faces wind
// clockwise, which for a triangle (a, b, c) means Cross(b - a, c - a) points out.
//
// Shapes are placed through a current transform (Push/Pop), and go to the current
// submesh: a model's submeshes are drawn with its materials in order.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace Content {

class MeshBuilder {
public:
    explicit MeshBuilder(int submeshes = 1);

    void Use(int submesh, engine::Color color) {
        submesh_ = submesh;
        color_ = color;
    }
    void SetColor(engine::Color color) { color_ = color; }
    engine::Color CurrentColor() const { return color_; }

    // The transform applied to everything added until the matching Pop.
    void Push(const engine::Mat4& m);
    void Pop();

    // A flat convex polygon, turned to face away from the point `inside`.
    void FaceAway(const std::vector<engine::Vec3>& points, engine::Vec3 inside);
    // A flat convex polygon, turned so its normal agrees with `outward`.
    void FaceOut(const std::vector<engine::Vec3>& points, engine::Vec3 outward);

    // A solid through closed rings of equal size (quads between neighbours), capped at
    // both ends. The solid must be convex: faces turn away from its centre.
    void Loft(const std::vector<std::vector<engine::Vec3>>& rings);
    // A convex profile given in (z, y), extruded along x from x0 to x1; the ends are
    // chamfered by `bevel` (the end rings are shrunk toward the profile's centre).
    void Extrude(const std::vector<engine::Vec2>& zy, float x0, float x1, float bevel);
    // A box with its edges along x chamfered and its x ends bevelled.
    void Box(engine::Vec3 center, engine::Vec3 size, float bevel = 0);
    // A box between two points (struts, tubes, beams) of square section `thickness`.
    void Strut(engine::Vec3 a, engine::Vec3 b, float thickness);

    // A surface of revolution about the axis through `origin` along `axis` (x, y or z:
    // 0, 1, 2). The profile is (along the axis, radius) pairs walked with the solid on
    // the right (outward is (-dRadius, dAxis)); segment i of the profile takes colours[i]
    // when given. Profiles that start and end on the axis make closed solids.
    void Lathe(const std::vector<engine::Vec2>& profile, engine::Vec3 origin, int axis, int segments,
               float phaseDegrees = 0, const std::vector<engine::Color>& colours = {});
    // A ring of square-ish section around the y axis (or `axis`) through `origin`.
    void Torus(engine::Vec3 origin, int axis, float radius, float tube, int segments, int sides);
    // The unit icosahedron's faces, each subdivided `level` times onto the sphere.
    static std::vector<std::array<engine::Vec3, 3>> IcoSphere(int level);

    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;

private:
    void Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);
    // A polygon already in model space.
    void Placed(const std::vector<engine::Vec3>& points, engine::Vec3 outward);
    static engine::Vec3 Newell(const std::vector<engine::Vec3>& points);

    std::vector<engine::Vec3> vertices_, normals_;
    std::vector<engine::Color> colors_;
    std::vector<std::vector<uint32_t>> submeshes_;
    std::vector<engine::Mat4> stack_;
    int submesh_ = 0;
    engine::Color color_ = engine::Color::White();
};

}  // namespace Content

/*
 * Turns shapes into flat-shaded triangles. Loft and Lathe, which the other solids go through, hand
 * polygons to FaceOut or FaceAway; these apply the top of the transform stack, and Placed picks
 * the winding and splits the polygon for Triangle. Positions, normals and colours grow in
 * parallel, one entry per vertex, while a submesh holds only indices. Colour and submesh come from
 * the current state when a triangle is added, and Build copies the result into a mesh.
 */
#include "content/MeshBuilder.h"

#include <cmath>

namespace Content {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

// The identity at the bottom of the stack is never popped, so there is a transform to read even
// outside a Push.
MeshBuilder::MeshBuilder(int submeshes) : submeshes_(static_cast<size_t>(std::max(1, submeshes))) {
    stack_.push_back(Mat4::Identity());
}

// Multiplying on the right makes the newest transform act first, inside those pushed before it.
void MeshBuilder::Push(const Mat4& m) { stack_.push_back(stack_.back() * m); }

void MeshBuilder::Pop() {
    if (stack_.size() > 1) stack_.pop_back();
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    if (n.Length() < 1e-9f) return;  // degenerate (a lathe's apex)
    n = n.Normalized();
    auto& list = submeshes_[static_cast<size_t>(submesh_)];
    // Triangles do not share vertices: each corner carries its face's own normal, which keeps the
    // edges hard.
    for (Vec3 p : {a, b, c}) {
        list.push_back(static_cast<uint32_t>(vertices_.size()));
        vertices_.push_back(p);
        normals_.push_back(n);
        colors_.push_back(color_);
    }
}

void MeshBuilder::FaceOut(const std::vector<Vec3>& points, Vec3 outward) {
    const Mat4& m = stack_.back();
    std::vector<Vec3> p;
    for (Vec3 q : points) p.push_back(m.MultiplyPoint3x4(q));
    // Any linear map keeps an outward direction outward (mirrors too), so the hint is
    // carried along and the winding decided in model space.
    Placed(p, m.MultiplyVector(outward));
}

void MeshBuilder::FaceAway(const std::vector<Vec3>& points, Vec3 inside) {
    const Mat4& m = stack_.back();
    std::vector<Vec3> p;
    Vec3 c;
    for (Vec3 q : points) {
        p.push_back(m.MultiplyPoint3x4(q));
        c += p.back();
    }
    c = c / static_cast<float>(p.size());
    Vec3 n = Newell(p);
    // The inside point goes through the same transform as the corners, so the two can be compared;
    // a normal that points towards it is reversed.
    if (Vec3::Dot(n, c - m.MultiplyPoint3x4(inside)) < 0) n = -n;
    Placed(p, n);
}

// Sums the cross products of neighbouring corners into a normal twice as long as the area: a unit
// square gives length 2. Unlike a normal from three corners, it takes a slightly bent polygon as a
// whole.
Vec3 MeshBuilder::Newell(const std::vector<Vec3>& p) {
    Vec3 n;
    for (size_t i = 0; i < p.size(); i++) n += Vec3::Cross(p[i], p[(i + 1) % p.size()]);
    return n;
}

void MeshBuilder::Placed(const std::vector<Vec3>& p, Vec3 outward) {
    if (p.size() < 3) return;
    bool flip = Vec3::Dot(Newell(p), outward) < 0;
    // Splits the polygon as a fan from p[0], so four corners give 0-1-2 and 0-2-3; this suits
    // convex outlines.
    for (size_t i = 1; i + 1 < p.size(); i++) {
        if (flip)
            Triangle(p[0], p[i + 1], p[i]);
        else
            Triangle(p[0], p[i], p[i + 1]);
    }
}

// Joins corner i of one ring to corner i of the next, so every ring needs as many corners as the
// first. Outward is judged from the mean of all corners, which works for shapes that bulge around
// that point.
void MeshBuilder::Loft(const std::vector<std::vector<Vec3>>& rings) {
    if (rings.size() < 2) return;
    Vec3 center;
    size_t count = 0;
    for (const auto& r : rings)
        for (Vec3 p : r) center += p, count++;
    center = center / static_cast<float>(count);
    const size_t n = rings[0].size();
    for (size_t k = 0; k + 1 < rings.size(); k++)
        for (size_t i = 0; i < n; i++) {
            size_t j = (i + 1) % n;
            const Vec3 a = rings[k][i], b = rings[k][j], c = rings[k + 1][j], d = rings[k + 1][i];
            // Where one ring edge has shrunk to a point the quad becomes a triangle, and where
            // both have, there is no face.
            if ((a - b).Length() < 1e-6f && (c - d).Length() < 1e-6f) continue;
            if ((a - b).Length() < 1e-6f)
                FaceAway({a, c, d}, center);
            else if ((c - d).Length() < 1e-6f)
                FaceAway({a, b, c}, center);
            else
                FaceAway({a, b, c, d}, center);
        }
    FaceAway(rings.front(), center);
    FaceAway(rings.back(), center);
}

void MeshBuilder::Extrude(const std::vector<Vec2>& zy, float x0, float x1, float bevel) {
    Vec2 c;
    for (Vec2 p : zy) c += p;
    c = c / static_cast<float>(zy.size());
    auto ring = [&](float x, float inset) {
        std::vector<Vec3> r;
        for (Vec2 p : zy) {
            Vec2 d = p - c;
            float len = d.Length();
            // A corner closer to the middle than the inset lands on the middle instead of
            // overshooting it.
            Vec2 q = len > inset ? p - d * (inset / len) : c;
            r.push_back({x, q.y, q.x});
        }
        return r;
    };
    if (bevel <= 0) {
        Loft({ring(x0, 0), ring(x1, 0)});
        return;
    }
    Loft({ring(x0, bevel), ring(x0 + bevel, 0), ring(x1 - bevel, 0), ring(x1, bevel)});
}

void MeshBuilder::Box(Vec3 center, Vec3 size, float bevel) {
    const float hy = size.y / 2, hz = size.z / 2;
    // Keeps the bevel below half of each side so the rings cannot cross: a box 0.05 high asked for
    // 0.03 gets 0.0225.
    const float b = std::min({bevel, hy * 0.9f, hz * 0.9f, size.x * 0.45f});
    std::vector<Vec2> zy;
    if (b > 0)
        zy = {{-hz + b, -hy}, {hz - b, -hy}, {hz, -hy + b}, {hz, hy - b},
              {hz - b, hy},   {-hz + b, hy}, {-hz, hy - b}, {-hz, -hy + b}};
    else
        zy = {{-hz, -hy}, {hz, -hy}, {hz, hy}, {-hz, hy}};
    Push(Mat4::Translate(center));
    Extrude(zy, -size.x / 2, size.x / 2, b);
    Pop();
}

void MeshBuilder::Strut(Vec3 a, Vec3 b, float t) {
    Vec3 d = b - a;
    float len = d.Length();
    if (len < 1e-6f) return;
    Vec3 f = d / len;
    // A steep strut takes x as its helper axis, because the cross product with a parallel one
    // would be zero.
    Vec3 up = std::fabs(f.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 r = Vec3::Cross(up, f).Normalized() * (t / 2);
    Vec3 u = Vec3::Cross(f, r).Normalized() * (t / 2);
    auto ring = [&](Vec3 p) { return std::vector<Vec3>{p - r - u, p + r - u, p + r + u, p - r + u}; };
    Loft({ring(a), ring(b)});
}

// Profile points are (position along the axis, radius), walked with the solid on the right. From
// (0.05, 0.2) to (0.2, 0.165) the outward direction is 0.035 along the axis and 0.15 away from it.
// The phase is in degrees.
void MeshBuilder::Lathe(const std::vector<Vec2>& profile, Vec3 origin, int axis, int segments, float phase,
                        const std::vector<Color>& colours) {
    auto frame = [&](float angle, Vec3& radial) {
        float s = std::sin(angle), c = std::cos(angle);
        if (axis == 0)
            radial = {0, c, s};
        else if (axis == 1)
            radial = {c, 0, s};
        else
            radial = {c, s, 0};
    };
    Vec3 along = axis == 0 ? Vec3{1, 0, 0} : axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    const Color keep = color_;
    for (size_t i = 0; i + 1 < profile.size(); i++) {
        // With a colour list shorter than the profile, its last colour stays in use for the
        // remaining segments; the caller's colour is put back at the end.
        if (i < colours.size()) color_ = colours[i];
        Vec2 p = profile[i], q = profile[i + 1];
        Vec2 d = q - p;
        for (int s = 0; s < segments; s++) {
            float a0 = (phase + 360.0f * s / segments) * engine::kDeg2Rad;
            float a1 = (phase + 360.0f * (s + 1) / segments) * engine::kDeg2Rad;
            float am = (a0 + a1) / 2;
            Vec3 r0, r1, rm;
            frame(a0, r0);
            frame(a1, r1);
            frame(am, rm);
            Vec3 out = along * (-d.y) + rm * d.x;  // (-dRadius, dAxis) in (axis, radius)
            Vec3 v00 = origin + along * p.x + r0 * p.y, v01 = origin + along * p.x + r1 * p.y;
            Vec3 v10 = origin + along * q.x + r0 * q.y, v11 = origin + along * q.x + r1 * q.y;
            // A radius of 0 puts both corners of that end at one point, so the quad is reduced to
            // a triangle.
            if (p.y < 1e-6f)
                FaceOut({v00, v10, v11}, out);
            else if (q.y < 1e-6f)
                FaceOut({v00, v01, v10}, out);
            else
                FaceOut({v00, v01, v11, v10}, out);
        }
    }
    color_ = keep;
}

void MeshBuilder::Torus(Vec3 origin, int axis, float radius, float tube, int segments, int sides) {
    std::vector<Vec2> circle;
    // Takes one point more than there are sides, so the last lands on the first and closes the
    // tube.
    for (int i = 0; i <= sides; i++) {
        float a = 360.0f * i / sides * engine::kDeg2Rad;
        // Walked so the tube's inside is on the right.
        circle.push_back({std::sin(a) * tube, radius + std::cos(a) * tube});
    }
    Lathe(circle, origin, axis, segments);
}

// Each level splits every triangle into four and pushes the new midpoints out to radius 1: 20
// faces become 80 at level 1.
std::vector<std::array<Vec3, 3>> MeshBuilder::IcoSphere(int level) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    static const int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                      {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                      {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                      {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    std::vector<std::array<Vec3, 3>> tris;
    for (auto& f : kFaces) tris.push_back({v[f[0]].Normalized(), v[f[1]].Normalized(), v[f[2]].Normalized()});
    for (int l = 0; l < level; l++) {
        std::vector<std::array<Vec3, 3>> next;
        for (auto& t3 : tris) {
            Vec3 a = t3[0], b = t3[1], c = t3[2];
            Vec3 ab = ((a + b) * 0.5f).Normalized(), bc = ((b + c) * 0.5f).Normalized(),
                 ca = ((c + a) * 0.5f).Normalized();
            next.push_back({a, ab, ca});
            next.push_back({ab, b, bc});
            next.push_back({ca, bc, c});
            next.push_back({ab, bc, ca});
        }
        tris = std::move(next);
    }
    return tris;
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>(name);
    // Rounded to 1/10000 of a unit: smaller files, no visible change.
    auto round = [](float v) { return std::round(v * 10000.0f) / 10000.0f; };
    std::vector<Vec3> v, n;
    std::vector<Color> c;
    for (Vec3 p : vertices_) v.push_back({round(p.x), round(p.y), round(p.z)});
    for (Vec3 p : normals_) n.push_back({round(p.x), round(p.y), round(p.z)});
    for (Color k : colors_) c.push_back({round(k.r), round(k.g), round(k.b), round(k.a)});
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetColors(std::move(c));
    mesh->SetSubMeshCount(static_cast<int>(submeshes_.size()));
    // Empty submeshes are written too, so submesh numbers keep matching the material list.
    for (size_t s = 0; s < submeshes_.size(); s++) mesh->SetTriangles(submeshes_[s], static_cast<int>(s));
    return mesh;
}

}  // namespace Content

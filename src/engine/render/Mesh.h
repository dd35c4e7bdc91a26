#pragma once
// A triangle mesh: vertex positions with optional normals, UVs and colours, and one
// index list per submesh (a renderer draws submesh i with its material i). Every
// change bumps Version(), which tells a backend to upload again, so meshes built or
// rebuilt at run time (hold-note ribbons, particle quads) need nothing else.
//
// As an asset, a mesh is a ".mesh" file of JSON:
//   {"vertices": [[x, y, z], ...], "normals": [...], "uvs": [[u, v], ...],
//    "colors": [[r, g, b, a], ...], "submeshes": [[i, j, k, ...], ...]}
// with every list but the vertices optional.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/render/GpuSlot.h"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half size
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
};

class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    void SetVertices(std::vector<Vec3> v);
    void SetNormals(std::vector<Vec3> n);
    void SetUVs(std::vector<Vec2> uv);
    void SetColors(std::vector<Color> c);
    // Three indices per triangle, clockwise when seen from the front. Refused with a
    // log line (the submesh keeps its old list) when the count is not a multiple of 3.
    bool SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    void SetSubMeshCount(int count);
    // Empties every list.
    void Clear();

    // The lists of a mesh rebuilt every frame (particle quads), filled in place so that
    // their storage is kept from one build to the next.
    struct Streams {
        std::vector<Vec3>& vertices;
        std::vector<Vec3>& normals;
        std::vector<Vec2>& uvs;
        std::vector<Color>& colors;
        std::vector<uint32_t>& triangles;  // of the one submesh left
    };
    // Hands the lists, as they are, to fill (which resizes and overwrites them), then takes
    // what it left as if each had been set: one submesh, bounds, version. Triangles that
    // are not whole are dropped, with a log line.
    template <class F>
    void Refill(F&& fill) {
        submeshes_.resize(1);
        maxIndex_.resize(1);
        Streams s{vertices_, normals_, uvs_, colors_, submeshes_[0]};
        fill(s);
        Refilled();
    }

    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<Vec2>& UVs() const { return uvs_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<uint32_t>& Triangles(int submesh = 0) const;
    int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
    size_t VertexCount() const { return vertices_.size(); }
    size_t IndexCount() const;

    // Axis-aligned box of the vertices in the mesh's own space (zero for no vertices).
    const Bounds& GetBounds() const { return bounds_; }

    // Drawable: every optional list is empty or one entry per vertex and every index
    // names a vertex. Lists set one by one pass through invalid states (vertices set
    // before the matching normals), so this is checked at draw time, not at each set.
    bool IsValid(std::string* why = nullptr) const;

    static std::shared_ptr<Mesh> LoadResource(const std::string& resourcePath);
    // Null, with the reason in error, for a malformed or inconsistent description.
    static std::shared_ptr<Mesh> FromJson(const Json& j, std::string* error = nullptr);
    Json ToJson() const;

    uint64_t Version() const { return version_; }
    const GpuSlot& Gpu() const { return gpu_; }

private:
    void Changed() { ++version_; }
    void Refilled();
    void RecomputeBounds();

    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> submeshes_ = {{}};
    std::vector<uint64_t> maxIndex_ = {0};  // per submesh: largest index + 1 (0 when empty)
    Bounds bounds_;
    uint64_t version_ = 1;
    GpuSlot gpu_;
};

}  // namespace engine

#pragma once
// Collects the vertices and triangles of one graphic (in its rectangle's space) and
// writes them into a Mesh, one index list per submesh.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class UIMeshBuilder {
public:
    void Clear(int submeshes = 1);
    uint32_t AddVertex(Vec2 position, Vec2 uv, Color color);
    void AddTriangle(int submesh, uint32_t a, uint32_t b, uint32_t c);
    // An axis-aligned quad from min to max with texture coordinates uvMin to uvMax.
    void AddQuad(int submesh, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
    void FillMesh(Mesh& mesh) const;

    size_t VertexCount() const { return positions_.size(); }
    const std::vector<Vec3>& Positions() const { return positions_; }
    const std::vector<Vec2>& UVs() const { return uvs_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<uint32_t>& Indices(int submesh) const { return indices_[static_cast<size_t>(submesh)]; }
    int SubmeshCount() const { return static_cast<int>(indices_.size()); }

private:
    std::vector<Vec3> positions_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> indices_{1};
};

}  // namespace engine

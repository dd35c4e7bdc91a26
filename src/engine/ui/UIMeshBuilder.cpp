/*
 * Gathers vertices in three parallel lists and triangles in one index list per submesh, then
 * writes them all into a Mesh. Clear has to set the submesh count before triangles go to any
 * submesh but the first.
 */
#include "engine/ui/UIMeshBuilder.h"

namespace engine {

void UIMeshBuilder::Clear(int submeshes) {
    positions_.clear();
    uvs_.clear();
    colors_.clear();
    // A count below one is raised to one, so submesh 0 exists.
    indices_.assign(static_cast<size_t>(submeshes < 1 ? 1 : submeshes), {});
}

uint32_t UIMeshBuilder::AddVertex(Vec2 p, Vec2 uv, Color c) {
    positions_.push_back({p.x, p.y, 0});
    uvs_.push_back(uv);
    colors_.push_back(c);
    // The three lists grow together, so this index is valid in each of them.
    return static_cast<uint32_t>(positions_.size() - 1);
}

void UIMeshBuilder::AddTriangle(int submesh, uint32_t a, uint32_t b, uint32_t c) {
    auto& list = indices_[static_cast<size_t>(submesh)];
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

void UIMeshBuilder::AddQuad(int submesh, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c) {
    // Lower-left, upper-left, upper-right, lower-right: clockwise as the camera sees it.
    uint32_t a = AddVertex(min, uvMin, c);
    uint32_t b = AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, c);
    uint32_t d = AddVertex(max, uvMax, c);
    uint32_t e = AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, c);
    // With a = 4 the triangles are 4, 5, 6 and 4, 6, 7, sharing the diagonal.
    AddTriangle(submesh, a, b, d);
    AddTriangle(submesh, a, d, e);
}

void UIMeshBuilder::FillMesh(Mesh& mesh) const {
    mesh.Clear();
    mesh.SetVertices(positions_);
    mesh.SetUVs(uvs_);
    mesh.SetColors(colors_);
    mesh.SetSubMeshCount(SubmeshCount());
    for (int i = 0; i < SubmeshCount(); i++) mesh.SetTriangles(indices_[static_cast<size_t>(i)], i);
}

}  // namespace engine

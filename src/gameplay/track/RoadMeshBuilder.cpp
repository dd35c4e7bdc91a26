/*
 * Rows are appended to flat, parallel arrays of positions, normals and UVs, and Build joins
 * neighbouring rows purely by index arithmetic. The cross-section is held by reference, so it must
 * outlive the builder and stay unchanged from the first AddRow to Build.
 */
#include "gameplay/track/RoadMeshBuilder.h"

#include <algorithm>

void RoadMeshBuilder::AddRow(engine::Vec3 origin, engine::Quat rotation, float v) {
    for (const RaceTrack::Vertex& p : crossSection_) {
        vertices_.push_back(origin + rotation * p.position);
        normals_.push_back(rotation * p.normal);
        uvs_.push_back({p.uCoord, v});
    }
}

size_t RoadMeshBuilder::RowCount() const {
    // An empty cross-section would otherwise divide by zero.
    return crossSection_.empty() ? 0 : vertices_.size() / crossSection_.size();
}

std::shared_ptr<engine::Mesh> RoadMeshBuilder::Build(const std::string& name) const {
    const size_t n = crossSection_.size();
    int submeshes = 1;
    // The last point starts no strip, yet its slot still counts: slots 0 and 2 alone give three
    // submeshes, the middle one empty.
    for (const RaceTrack::Vertex& p : crossSection_) submeshes = std::max(submeshes, p.submesh + 1);
    std::vector<std::vector<uint32_t>> lists(static_cast<size_t>(submeshes));
    const size_t rows = RowCount();
    for (size_t k = 1; k < rows; k++) {
        const auto a = static_cast<uint32_t>((k - 1) * n);
        const auto b = static_cast<uint32_t>(a + n);
        for (size_t jj = 0; jj + 1 < n; jj++) {
            const int s = crossSection_[jj].submesh;
            // A negative slot leaves a gap between this point and the next.
            if (s < 0) continue;
            const auto j = static_cast<uint32_t>(jj);
            auto& t = lists[static_cast<size_t>(s)];
            t.insert(t.end(), {a + j + 1, b + j + 1, b + j, b + j, a + j, a + j + 1});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetUVs(uvs_);
    mesh->SetSubMeshCount(submeshes);
    for (int s = 0; s < submeshes; s++) mesh->SetTriangles(std::move(lists[static_cast<size_t>(s)]), s);
    return mesh;
}

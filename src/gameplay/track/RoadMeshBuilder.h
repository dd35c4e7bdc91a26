#pragma once
// Builds a road mesh from rows of the cross-section: each row is the cross-section
// carried to a pose along the road, and neighbouring rows are joined strip by strip.
// Used by the pieces' CreateMesh (authoring only).
//
// With n points a row and rows k-1 (a = (k-1) n) and k (b = a + n), the strip from
// point j to j+1 gets the triangles (a+j+1, b+j+1, b+j) and (b+j, a+j, a+j+1): with the
// cross-section listed from the right edge to the left these wind clockwise seen from
// above, which is the front side. Strip j goes to the submesh of point j.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "gameplay/track/RaceTrack.h"

class RoadMeshBuilder {
public:
    explicit RoadMeshBuilder(const std::vector<RaceTrack::Vertex>& crossSection)
        : crossSection_(crossSection) {}

    // The cross-section moved to origin + rotation * point, with texture V = v.
    void AddRow(engine::Vec3 origin, engine::Quat rotation, float v);
    size_t RowCount() const;
    // One submesh per material slot the cross-section names (at least one).
    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;

private:
    const std::vector<RaceTrack::Vertex>& crossSection_;
    std::vector<engine::Vec3> vertices_;
    std::vector<engine::Vec3> normals_;
    std::vector<engine::Vec2> uvs_;
};

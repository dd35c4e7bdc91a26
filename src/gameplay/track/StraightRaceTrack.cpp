/*
 * Builds the mesh of a straight road piece and turns a distance and side offset into a world pose.
 * CreateMesh makes its checks before it changes anything, so a refused build leaves the previous
 * mesh and end pose in place.
 */
#include "gameplay/track/StraightRaceTrack.h"

#include "engine/core/Log.h"
#include "gameplay/track/RoadMeshBuilder.h"

DG_REGISTER_COMPONENT(StraightRaceTrack)

using engine::Quat;
using engine::Vec3;

bool StraightRaceTrack::CreateMesh() {
    engine::MeshRenderer* holder = meshFilter.Get();
    if (!holder) {
        engine::Log::Error("[RaceTrack] " + name() + ": no mesh holder");
        return false;
    }
    if (crossSectionVertices.size() < 2) {
        engine::Log::Error("[RaceTrack] " + name() + ": the cross-section needs at least 2 points");
        return false;
    }
    if (segmentCount < 1) {
        engine::Log::Error("[RaceTrack] " + name() + ": segmentCount must be at least 1");
        return false;
    }
    const float length = GetLength();
    RoadMeshBuilder rows(crossSectionVertices);
    for (int i = 0; i <= segmentCount; i++) {
        // Both sides are cast because integer division would give 0 for every row but the last.
        // With 4 segments and a length of 20, i = 1 gives r = 0.25 and z = 5.
        const float r = static_cast<float>(i) / static_cast<float>(segmentCount);
        const float z = r * length;
        rows.AddRow({0, 0, z}, Quat::Identity(), textureOffsetV + textureScaleV * r);
        // Overwritten on each pass; the last one, at r = 1, leaves the piece's far end.
        endPosition = {0, 0, z};
        endRotation = Quat::Identity();
    }
    holder->mesh = rows.Build(name());
    UpdateCapMesh();
    return true;
}

void StraightRaceTrack::GetTransform(float distance, float offset, Vec3& position, Quat& rotation) const {
    position = transform().TransformPoint({offset, 0, distance});
    rotation = transform().rotation();
}

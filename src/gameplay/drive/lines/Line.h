#pragma once
// A hold note's ribbon: a flat strip on the road that the car follows from the hold's
// first note to its last. The driving level spawns it, places the node and tick targets
// (which carry the hits), hands it their path points and its end; the line builds one
// mesh through the points, a uniform Catmull-Rom spline subdivided until every accepted
// interval's chord is at most splitDistance, and removes itself once the car is 50 units
// past its end.
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/music/LevelItem.h"

namespace DriveGame {

class DriveLevel;

class Line : public Music::LevelItem {
    DG_COMPONENT("DriveGame.Line")
public:
    static constexpr float UNSPAWN_DISTANCE = 50;

    // One spline segment: position = a t^3 + b t^2 + c t + d between the knots t[1] and t[2].
    struct CurveData {
        engine::Vec3 a, b, c, d;
        engine::Vec4 t;
        engine::Vec3 GetPosition(float p) const { return ((a * p + b) * p + c) * p + d; }
        engine::Vec3 GetVelocity(float p) const { return (a * (3 * p) + b * 2) * p + c; }
    };

    // Settings.
    float width = 1;
    float splitDistance = 0.5f;
    float offsetZ = 0;
    float offsetTickZ = 0;
    engine::Ref<engine::MeshRenderer> meshFilter;

    template <class V>
    void Fields(V& v) {
        v("width", width);
        v("splitDistance", splitDistance);
        v("offsetZ", offsetZ);
        v("offsetTickZ", offsetTickZ);
        v("meshFilter", meshFilter);
    }

    void Awake() override;
    void BeginLevel() override;
    // Deletes the line once its end lies more than UNSPAWN_DISTANCE behind the car.
    void UpdateLevel(float dt) override;

    // Builds the ribbon through path (points in the level's frame), which is changed in
    // place: made relative to its first point, where the line's object moves, with a
    // mirrored lead-in and lead-out point added. A path of fewer than two points (a hold
    // of a single note) gives an empty mesh: no ribbon to draw. A splitDistance of 0 or
    // less is refused the same way (logged), since it would never stop subdividing.
    void Init(std::vector<engine::Vec3>& path);
    // The track-space position of the last node (x lateral, 0, z distance).
    void Init(engine::Vec3 position) { endPosition = position; }
    engine::Vec3 GetEndPosition() const { return endPosition; }

    // The ribbon's lists, as last built.
    const std::vector<engine::Vec3>& Positions() const { return positions; }
    const std::vector<engine::Vec3>& Normals() const { return normals; }
    const std::vector<engine::Vec2>& UVs() const { return uvs; }
    const std::vector<uint32_t>& Triangles() const { return triangles; }

private:
    void AddPoint(const CurveData& segment, float t);

    engine::Transform* cachedTransform = nullptr;
    engine::Ref<DriveLevel> driveLevel;
    engine::Vec3 endPosition;
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec2> uvs;
    std::vector<uint32_t> triangles;
};

}  // namespace DriveGame

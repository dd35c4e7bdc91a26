#pragma once
// A road piece: a template with a prebuilt mesh, a length of speed x time, a span of
// track distance, an end pose where the next piece is attached and a pose query.
//
// Track space: +X to the right of the road, +Y up, +Z along the road. The driving
// level places each piece at the previous one's end pose (SetPosition, SetRotation),
// gives it its span (SetStartDistance), calls Reset, and asks the first piece whose
// span holds a distance D for the pose at (D - startDistance, offset). So every piece
// keeps one invariant: its pose query at GetLength() lies at its end pose, which in its
// own frame is where the next piece's origin goes.
//
// Meshes, end poses and curve tables are built by CreateMesh when a template is baked
// (tools/bake-roads) and saved with it; a running level only moves pieces, resets
// their scenery and asks for poses.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

class RaceTrack : public engine::Component {
    DG_COMPONENT("RaceTrack")
public:
    // One point of the road's cross-section at the piece's start. Consecutive points
    // form the strips of the mesh; `submesh` picks the material slot of the strip from
    // this point to the next, and a negative one starts no strip (where a corner
    // repeats a position with a second normal).
    struct Vertex {
        engine::Vec3 position;
        engine::Vec3 normal{0, 1, 0};
        float uCoord = 0;
        int submesh = 0;
        template <class V>
        void Fields(V& v) {
            v("position", position);
            v("normal", normal);
            v("uCoord", uCoord);
            v("submesh", submesh);
        }
    };

    std::vector<Vertex> crossSectionVertices;
    float speed = 64;
    float time = 2;
    float textureScaleV = 1;
    float textureOffsetV = 0;
    std::string cameraName = "normal";
    float startDistance = 0;
    float endDistance = 0;
    engine::Vec3 endPosition;
    engine::Quat endRotation;
    engine::Ref<engine::Object> environmentRoot;
    engine::Ref<engine::MeshRenderer> capMeshFilter;
    float capUVScale = 1;
    engine::Ref<engine::Object> startCap;
    engine::Ref<engine::Object> endCap;

    template <class V>
    void Fields(V& v) {
        v("crossSectionVertices", crossSectionVertices);
        v("speed", speed);
        v("time", time);
        v("textureScaleV", textureScaleV);
        v("textureOffsetV", textureOffsetV);
        v("cameraName", cameraName);
        v("startDistance", startDistance);
        v("endDistance", endDistance);
        v("endPosition", endPosition);
        v("endRotation", endRotation);
        v("environmentRoot", environmentRoot);
        v("capMeshFilter", capMeshFilter);
        v("capUVScale", capUVScale);
        v("startCap", startCap);
        v("endCap", endCap);
    }

    void SetActive(bool active);
    bool IsActive() const;
    // World pose of the piece's root.
    void SetPosition(engine::Vec3 position);
    void SetRotation(engine::Quat rotation);

    // startDistance = d, endDistance = d + length.
    void SetStartDistance(float d);
    float GetStartDistance() const { return startDistance; }
    float GetEndDistance() const { return endDistance; }
    float GetLength() const { return speed * time; }
    // Both ends included: a distance on a seam is inside both pieces.
    bool IsDistanceInside(float d) const { return startDistance <= d && d <= endDistance; }

    // The end pose in world space.
    engine::Vec3 GetEndPosition() const;
    engine::Quat GetEndRotation() const;

    // World pose of the road surface at `distance` from the piece's start and `offset`
    // to the right. The base piece answers the world origin with no rotation.
    virtual void GetTransform(float distance, float offset, engine::Vec3& position,
                              engine::Quat& rotation) const;
    // Puts the scenery back on the ground (world height 0), keeping its X and Z.
    virtual void Reset();

    // Authoring: builds the mesh and the end pose. False, with a log line, when the
    // piece's values cannot make a road; the base has nothing to build.
    virtual bool CreateMesh() { return true; }
    // Places the caps: the start cap mirrored at the origin facing back, the end cap at
    // the end pose.
    void UpdateCapMesh();
    // Authoring: a fan over the cross-section (around its mean point) for the caps.
    // Only for profiles that are star-shaped around that mean.
    void CreateCapMesh();
};

#pragma once
// A straight road piece: the cross-section swept along +Z over the piece's length.
// Its pose query is the piece's pose applied to (offset, 0, distance); distances past
// either end go on along the same line.
#include "gameplay/track/RaceTrack.h"

class StraightRaceTrack : public RaceTrack {
    DG_COMPONENT("StraightRaceTrack")
public:
    engine::Ref<engine::MeshRenderer> meshFilter;
    int segmentCount = 1;  // subdivisions along the length: segmentCount + 1 rows

    template <class V>
    void Fields(V& v) {
        RaceTrack::Fields(v);
        v("meshFilter", meshFilter);
        v("segmentCount", segmentCount);
    }

    // Rows at z = i / segmentCount x length, i = 0 ... segmentCount, texture V from
    // textureOffsetV over textureScaleV; the end pose is (0, 0, length), unturned.
    // Refused without a mesh holder, with fewer than 2 cross-section points or fewer
    // than 1 segment.
    bool CreateMesh() override;
    void GetTransform(float distance, float offset, engine::Vec3& position,
                      engine::Quat& rotation) const override;
};

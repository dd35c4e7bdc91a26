#pragma once
// A jump: a run-up road, a ballistic flight and a landing road, all within the piece's
// `time`. The car leaves the run-up at `speed` and `jumpAngle` above the horizontal
// and lands, under `gravity`, at take-off height jumpDistance further on; the two
// roads share what is left of the time.
//
// Distance along a jump is time x speed throughout: in flight it measures time, not
// the arc, so the length stays speed x time.
#include "gameplay/track/RaceTrack.h"

class JumpRaceTrack : public RaceTrack {
    DG_COMPONENT("JumpRaceTrack")
public:
    float gravity = 9.81f;
    float jumpAngle = 30;                 // degrees
    engine::Ref<RaceTrack> startSegment;  // run-up, a child piece
    engine::Ref<RaceTrack> endSegment;    // landing road, a child piece
    // Written by the build.
    engine::Vec3 jumpStartPosition;  // take-off point, in the piece's frame
    float jumpTime = 0;              // seconds in the air
    float jumpDistance = 0;          // horizontal length of the flight
    float runTime = 0;               // seconds on each of the two roads

    template <class V>
    void Fields(V& v) {
        RaceTrack::Fields(v);
        v("gravity", gravity);
        v("jumpAngle", jumpAngle);
        v("startSegment", startSegment);
        v("endSegment", endSegment);
        v("jumpStartPosition", jumpStartPosition);
        v("jumpTime", jumpTime);
        v("jumpDistance", jumpDistance);
        v("runTime", runTime);
    }

    // jumpTime = 2 v sin(a) / g and jumpDistance = v^2 sin(2a) / g. A flight that does
    // not fit strictly inside `time` is refused with "Fly time is too long " and the
    // flight time, and nothing changes; so are a missing sub-piece, a gravity that is
    // not positive and an angle outside (0, 90) degrees. Otherwise both roads get
    // runTime = (time - jumpTime) / 2 at `speed`, their texture continuing across the
    // gap, and are built; the run-up at the origin, the landing at the take-off point
    // plus jumpDistance along +Z.
    bool CreateMesh() override;
    // Run-up, then the flight (the car noses up at take-off, levels at the apex and
    // noses down on landing), then the landing road.
    void GetTransform(float distance, float offset, engine::Vec3& position,
                      engine::Quat& rotation) const override;
};

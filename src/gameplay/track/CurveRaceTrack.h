#pragma once
// The road piece that bends, climbs and banks. Its centre line is a uniform
// Catmull-Rom spline through the control points (`points`, child objects placed by the
// author, the first at the piece's origin facing +Z); their up directions bank the
// road; the whole curve is scaled so that its length is speed x time.
//
// The build (authoring) saves one cubic per pair of neighbouring control points
// (`curves`) and an arc-length table (`distancePoints`); the pose query at run time is
// one binary search of the table, one cubic and a few vector operations.
//
// The frame at parameter t of a segment: p = C(t), f = C'(t) normalised, u0 the
// spherical blend of the segment's end ups, s = f x u0, u = s x f, and R the look
// rotation with +Z along f and +Y toward u. Road points lie at p + R * (x, y, 0): the
// mesh's cross-section and the pose query's lateral offset both follow R's own +X, so
// on a sloped or banked stretch a car sits on the lane the mesh draws.
#include <vector>

#include "gameplay/track/RaceTrack.h"

class CurveRaceTrack : public RaceTrack {
    DG_COMPONENT("CurveRaceTrack")
public:
    // One segment: position = a t^3 + b t^2 + c t + d for t from t1 to t2.
    struct CurveData {
        engine::Vec3 upStart{0, 1, 0};
        engine::Vec3 upEnd{0, 1, 0};
        engine::Vec3 a, b, c, d;
        engine::Vec4 t;  // the knots t0, t1, t2, t3
        template <class V>
        void Fields(V& v) {
            v("upStart", upStart);
            v("upEnd", upEnd);
            v("a", a);
            v("b", b);
            v("c", c);
            v("d", d);
            v("t", t);
        }
        float T1() const { return t.y; }
        float T2() const { return t.z; }
        engine::Vec3 GetPosition(float p) const { return ((a * p + b) * p + c) * p + d; }
        engine::Vec3 GetVelocity(float p) const { return (a * (3 * p) + b * 2) * p + c; }
        void Scale(float s);
    };

    // One arc-length sample: parameter `t` on segment `curveIndex` lies `distance`
    // along the road from the piece's start.
    struct DistancePointData {
        int curveIndex = 0;
        float t = 0;
        float distance = 0;
        template <class V>
        void Fields(V& v) {
            v("curveIndex", curveIndex);
            v("t", t);
            v("distance", distance);
        }
    };

    // Refused above this many table samples (a split distance far too small for the
    // piece).
    static constexpr size_t kMaxSamples = 1u << 20;

    engine::Ref<engine::MeshRenderer> meshFilter;
    float splitDistance = 0.5f;  // largest straight distance across one sampled interval
    float scaleFactor = 1;
    std::vector<DistancePointData> distancePoints;
    std::vector<CurveData> curves;
    std::vector<engine::Ref<engine::Object>> points;

    template <class V>
    void Fields(V& v) {
        RaceTrack::Fields(v);
        v("meshFilter", meshFilter);
        v("splitDistance", splitDistance);
        v("scaleFactor", scaleFactor);
        v("distancePoints", distancePoints);
        v("curves", curves);
        v("points", points);
    }

    // Rebuilds `curves` from `points` (none with fewer than two); with useScale every
    // segment is scaled by scaleFactor. False when a control point is missing.
    bool CreateCurve(bool useScale);
    // The full build: spline, arc-length table, scale to speed x time, mesh rows and
    // end pose. Refused (false, logged) without a mesh holder, with a split distance
    // of 0 or less, fewer than 2 control points or cross-section points, or a table
    // past kMaxSamples.
    bool CreateMesh() override;
    // Distances below 0 give the road's start and those past the table its end.
    void GetTransform(float distance, float offset, engine::Vec3& position,
                      engine::Quat& rotation) const override;

    // One uniform (exponent 0) or parametrised Catmull-Rom segment from
    // positions[k ... k+3], in the Barry-Goldman form expanded into a cubic in t; it
    // runs from positions[k+1] at t1 to positions[k+2] at t2, with the ups
    // ups[k+1] and ups[k+2].
    static CurveData CreateCurveData(const std::vector<engine::Vec3>& positions,
                                     const std::vector<engine::Vec3>& ups, size_t k, float exponent);
    // The frame at parameter t (see above). s is not normalised.
    static void Frame(const CurveData& segment, float t, engine::Vec3& p, engine::Vec3& s, engine::Vec3& u,
                      engine::Quat& r);
};
